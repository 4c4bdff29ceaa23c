// One zone of the row of 46 behind the final obstacle. The first box that falls into it
// captures it: the label lies down, confetti plays, the camera glides after it, the game's
// multiplier rises to the zone's value if that is higher, and the whole row takes the colour
// of the zone captured last along the zone gradient (default colour at x1.0, dark purple at
// x5.5, magenta at x10.0).
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "game/level/LevelObject.h"

namespace engine {
class BoxCollider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class TextLabel3D;
}  // namespace engine

namespace game {

class MultiplierZone final : public LevelObject {
public:
    enum class State : std::uint8_t { None = 0, Uncovered = 1, Captured = 2 };

    // Game time of the latest capture, seconds; shared by all zones and the game flow, never
    // reset between levels, only overwritten.
    static float lastCheckTime;
    // Gradient stops at the middle and the top of the multiplier range.
    static constexpr engine::Color kMiddleColor{0.25f, 0, 0.5f, 1};
    static constexpr engine::Color kTopColor{1, 0, 1, 1};

    float multiplier = 1;  // the zone's score multiplier, 1 to 10
    State state = State::None;
    engine::TextLabel3D* label = nullptr;

private:
    engine::BoxCollider* coll = nullptr;  // the trigger that catches falling boxes
    engine::GameObject* wall = nullptr;   // the upright part shown until the zone is captured

public:
    engine::MeshRenderer* renderer = nullptr;

private:
    engine::ParticleSystem* confetti = nullptr;

public:
    // The authored parts of the zone template.
    void SetParts(engine::BoxCollider* trigger, engine::GameObject* upright, engine::ParticleSystem* confettiSystem);
    engine::BoxCollider* Collider() const { return coll; }
    engine::GameObject* Wall() const { return wall; }
    engine::ParticleSystem* Confetti() const { return confetti; }

    // The effect manager's shared zone material, then Uncovered.
    void Initialize();
    // Label text "x" + multiplier with one decimal and "." ("x1.0" ... "x10.0"). Also the
    // developer action "Refresh Label".
    void RefreshLabel();
    // Waiting for a box: trigger on, upright part shown, label standing, confetti hidden.
    void SetupAsUncovered();
    // Trigger off (so each zone is captured once per level), upright part hidden, label flat.
    void SetupAsCaptured();
    // Only a collider tagged "Box" captures the zone.
    void OnTriggerContact(engine::Collider& other) override;

private:
    void Capture();
};

}  // namespace game
