// The player's truck: a rigid body that rolls along the road (+z) on its own and is steered
// sideways (x) by dragging a finger. One component split over four sources by concern:
//   Player.cpp            movement, steering, lateral bound, camera rotator yaw, wheels, bob, bend
//   PlayerTower.cpp       taking boxes into the tower on the fork and losing them
//   PlayerContacts.cpp    what the truck touches: boxes, gates, arrows, walls, saws, the finish
//   PlayerFinishRun.cpp   the tapping run between the speed arrows and the final obstacle
// Speeds are world units per second, positions world units, angles degrees. Rates marked "per
// step" are applied once per fixed physics step, so they follow the step length.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
class MeshRenderer;
class RigidBody;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class Box;
struct GameColor;
struct GameSceneContext;

class Player final : public engine::Component {
public:
    enum class State : std::uint8_t {
        Moving = 0,             // driving along the road; steering is active
        FinalAcceleration = 1,  // between the speed arrows and the final obstacle; taps drive the speed
        Done = 2,               // the run is over; no steering, no bobbing, no bend
        Stand = 3,              // standing at the start behind the main menu
    };
    // |x| the truck may reach, whatever the road's width.
    static constexpr float kRoadBound = 2.5f;

    // The window width the steering was tuned on. A drag is measured in pixels of a window this
    // wide, so a slide across the same share of the screen steers the same on every screen,
    // whatever its size or pixel density (pointer and display width come in the same pixels).
    static constexpr float kDragReferenceWidth = 540.0f;

    State state = State::Stand;
    GameColor* gameColor = nullptr;
    float speed = 0;          // set by StartMove, boxes and the finish run
    float towerTilt = 0;      // bend of each tower box against the one below, degrees
    float maxTowerTilt = 0;   // authored bound of towerTilt both ways, degrees, >= 0
    std::vector<Box*> boxes;  // the tower, top first, bottom (newest) last
    float finishingForce = 0;  // the acceleration gauge, 0.1..1
    engine::RigidBody* rb = nullptr;
    engine::Transform* camRotator = nullptr;  // parent of the camera rig while driving
    float strafeAcceleration = 0;  // authored: lateral velocity per unit of shaped drag, > 0
    float maxStrafe = 0;           // authored: bound of the lateral velocity both ways, > 0
    bool touch = false;            // a finger (or the primary button) is down

    // --- movement (Player.cpp) ---
    // Empties the tower back into the pool and stands the truck at the origin.
    void InitializeAtStart();
    void StartMove();
    void ApplyGameColor(GameColor* gColor);
    void CheckInput();  // once per rendered frame, every state
    void Control();     // steering, in Moving
    void FixPositionX();
    void Camera();      // camera rotator yaw toward 8.5 (left bound) .. 0 (right bound) degrees
    void StrafeDeceleration();
    void ZeroStrafe();

    void FrameUpdate() override;
    void PhysicsStep() override;

    // --- tower (PlayerTower.cpp) ---
    void TakeBoxToStack(Box& box);  // box: a road box of the truck's colour, Idle
    void LoseBox();                 // only while the tower holds a box

    // --- contacts (PlayerContacts.cpp) ---
    void OnTriggerContact(engine::Collider& other) override;
    void OnPhysicalContact(const engine::Collision& collision) override;
    void HitObstacle(const engine::Collision& collision);

    // --- finish run (PlayerFinishRun.cpp) ---
    void StartFinalAcceleration();
    void FinalSliderIncrease();
    void FinalSliderDecreasing();
    void PushBoxesAtFinal();

    Box* BottomBox() const { return bottomBox; }
    const std::vector<engine::GameObject*>& Wheels() const { return wheels; }
    engine::GameObject* Body() const { return body; }
    engine::Transform* TowerBasePoint() const { return towerBasePoint; }

private:
    friend Player& BuildTruck(GameSceneContext& ctx);

    double GameTime() const;
    void SetForwardVelocity(float vz);
    void FinishRunStep();
    void FinalObstacleReached();
    void RetireSunkBoxes();
    void TouchBox(Box& b);
    void ShowScoresPopup();
    void PassGate(engine::GameObject& gate);

    float startSpeed = 0;       // authored, > 0
    float minSpeed = 0;         // authored lower bound of speed everywhere
    float maxSpeed = 0;         // authored upper bound while collecting boxes
    float speedIncreasing = 0;  // authored change per box of the own colour
    float speedDecreasing = 0;  // authored change per box of another colour
    float finalMaxSpeed = 0;    // authored upper bound in the finish run, > minSpeed
    [[maybe_unused]] float towerHeight = 0;  // sum of the collected box heights; nothing reads it
    Box* bottomBox = nullptr;
    float finishingTapForce = 0;   // authored gauge gain per tap
    float finishingForceLose = 0;  // authored gauge loss per step
    float finishingLastTapTime = 0;   // game time of the last tap, seconds
    float finishingLoseDelay = 0;     // authored: acceleration lasts this long after a tap, seconds
    engine::MeshRenderer* forkRenderer = nullptr;
    engine::MeshRenderer* truckRenderer = nullptr;
    [[maybe_unused]] engine::BoxCollider* collider = nullptr;
    engine::Transform* towerBasePoint = nullptr;
    std::vector<engine::GameObject*> wheels;  // 0 and 1 are the steered front wheels
    float wheelRoll = 0;                      // degrees every wheel has rolled about its axle
    engine::GameObject* body = nullptr;       // the visual body that bobs
    engine::Vec2 currMousePos{0}, prevMousePos{0};  // window pixels at the last two steering samples
};

}  // namespace game
