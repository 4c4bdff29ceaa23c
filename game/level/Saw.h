// A saw that slides from side to side across the road until the truck runs into it; its blade
// spins in every state.
#pragma once

#include <cstdint>

#include "game/level/LevelObject.h"

namespace engine {
class Transform;
}

namespace game {

class Saw final : public LevelObject {
public:
    enum class State : std::uint8_t { Strafing = 0, Stand = 1 };

    // Half the width of the slide: x runs over [-kStrafeAmplitude, kStrafeAmplitude].
    static constexpr float kStrafeAmplitude = 2.5f;
    // Blade turn per physics step, degrees (its visual speed follows the step rate).
    static constexpr float kBladeStepDegrees = 6.66f;

    State state = State::Strafing;

    // Random phase (a whole number of seconds in [0, 5]) and back to sliding.
    void Initialize();
    // Slides while Strafing (y forced to 0, z kept); turns the blade in every state.
    void PhysicsStep() override;

    float TimeOffset() const { return timeOffset; }
    void SetTimeOffset(float seconds) { timeOffset = seconds; }
    engine::Transform* Blade() const { return blade; }
    void SetBlade(engine::Transform* bladeTransform) { blade = bladeTransform; }
    // The rail the saw runs on: a child that stays centred on the road while the saw slides.
    void SetRail(engine::Transform* railTransform) { rail = railTransform; }

private:
    float timeOffset = 0;              // phase of the slide, seconds
    engine::Transform* blade = nullptr; // the rotating blade, a child of the saw
    float bladeAngle = 0;              // the blade's turn about its local z, degrees
    engine::Transform* rail = nullptr;
};

}  // namespace game
