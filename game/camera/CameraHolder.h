// The camera rig. While the truck drives it hangs under the truck's camera rotator and so rides
// and swings with it; after a crash it is detached and stands; after the launch it glides
// forward after the multiplier zones the boxes land in. Its animator plays the two shakes.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Camera;
class Transform;
}  // namespace engine

namespace game {

class Cam;
struct GameSceneContext;

class CameraHolder final : public engine::Component {
public:
    enum class State : std::uint8_t { None = 0, Stand = 1, FollowTarget = 2, FollowMultiplierZone = 3 };

    static CameraHolder* instance;

    State state = State::None;
    engine::Transform* target = nullptr;  // the truck, then each captured multiplier zone
    engine::Vec3 excess{0};               // authored: rig offset from target, world units
    bool smoothCamera = false;            // the player's smooth-camera setting
    float smoothKoef = 0;                 // authored: sideways follow per step with smoothCamera, 0..1
    float rigidKoef = 0;                  // authored: sideways follow per step without it, 0..1
    // Authored alternative poses; nothing reads them.
    engine::Vec3 normalExcess{0};
    float normalAngleY = 0;
    engine::Vec3 leftExcess{0};
    float leftAngleY = 0;
    engine::Vec3 mZoneExcess{0};     // authored: only z, the distance behind target at which the glide stops
    float zoneFollowSmoothKoef = 0;  // authored: fraction of the distance kept after each glide step, 0..1
    Cam* cam = nullptr;
    engine::Animator* animator = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* pivot = nullptr;

    void PhysicsStep() override;

    // World position = target + excess, local rotation = startAngles. Called while unparented.
    void SetToInitialExcess();
    void FollowMultiplierZones();
    void SmallShake();
    void BigShake();

    engine::Vec3 StartAngles() const { return startAngles; }

private:
    friend CameraHolder& BuildCamera(GameSceneContext& ctx);

    void FollowTarget();

    engine::Vec3 startAngles{0};  // authored Euler angles of the start rotation, degrees
    [[maybe_unused]] engine::Vec3 pivotAnglesForFinalCollision{0};
    [[maybe_unused]] engine::Vec3 pivotAnglesForFinalCollision2{0};
};

}  // namespace game
