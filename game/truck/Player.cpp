#include "game/truck/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/level/GameColor.h"

namespace game {
namespace {

constexpr float kStrafeDecelerationDivisor = 1.5f;
constexpr float kDragDeadZone = 0.1f;         // reference pixels per step below which a finger counts as still
constexpr float kDragExponent = 1.15f;
constexpr float kYawAtLeftBound = 8.5f;       // camera rotator yaw, degrees
constexpr float kYawSmoothTime = 0.1f;        // seconds
constexpr float kWheelCircumference = 0.522f; // world units per turn of the wheel art
constexpr float kWheelSpinDivisor = -50.0f;   // a fixed constant, not the step rate
constexpr float kMaxWheelSteer = 20.0f;       // degrees
constexpr float kBobAmplitude = 0.02f;        // world units
constexpr float kBobRate = 7.0f;              // radians per second
constexpr float kTiltStrafeThreshold = 0.5f;  // units per second of lateral speed
constexpr float kTiltGain = 0.0035f;          // degrees per step at full strafe
constexpr float kTiltDecay = 0.985f;          // per step

// The critically damped approximation of a smooth-damp toward `goal`, with the smoothing
// velocity starting at 1 on every call (it is not kept between steps, which leaves the result
// settling a little above the goal) and no speed limit.
float SmoothDampFromRest(float current, float goal, float deltaTime) {
    const float omega = 2.0f / kYawSmoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = current - goal;
    const float k = (1.0f + omega * c) * deltaTime;
    float result = goal + (c + k) * e;
    if ((goal > current && result > goal) || (goal <= current && result <= goal)) result = goal;
    return result;
}

// The signed angle from `from` to `to` in (-180, 180].
float ShortestAngle(float from, float to) {
    float d = to - from;
    // Within a turn fmod would give the difference back unchanged.
    if (d <= -360.0f || d >= 360.0f) d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace

double Player::GameTime() const {
    const engine::Time& t = scene().time;
    return t.inFixedStep ? t.fixedTime : t.time;
}

void Player::InitializeAtStart() {
    engine::ObjectPool& pool = scene().pool;
    for (Box* box : boxes)
        if (box) pool.Return(box->gameObject());
    boxes.clear();
    bottomBox = nullptr;

    transform().SetPositionAndRotation(engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
    rb->SetConstraints(engine::RigidBody::Freeze::None);
    wheelRoll = 0;
    for (engine::GameObject* wheel : wheels) wheel->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    state = State::Stand;
}

void Player::StartMove() {
    speed = startSpeed;
    rb->SetVelocity({0, 0, startSpeed});
    state = State::Moving;
}

void Player::ApplyGameColor(GameColor* gColor) {
    gameColor = gColor;
    forkRenderer->sharedMaterial = gColor->material;
    truckRenderer->sharedMaterial = gColor->material;
}

void Player::CheckInput() {
    const engine::PointerState& pointer = scene().input.pointer;
    if (pointer.pressed) {
        if (state == State::FinalAcceleration) {
            FinalSliderIncrease();
            finishingLastTapTime = static_cast<float>(GameTime());
        }
        touch = true;
        prevMousePos = currMousePos = pointer.position;
    } else if (pointer.released) {
        touch = false;
    }
}

void Player::FrameUpdate() { CheckInput(); }

void Player::PhysicsStep() {
    switch (state) {
        case State::Stand: Camera(); break;
        case State::FinalAcceleration: FinishRunStep(); break;
        case State::Moving:
            Control();
            FixPositionX();
            Camera();
            break;
        case State::Done: RetireSunkBoxes(); break;
    }

    const engine::Vec3 velocity = rb->velocity();
    // Every wheel rolls about its axle by the same angle; the front ones are turned about the
    // vertical first. Kept as angles, so no rotation is read back into angles each step.
    const float spin = velocity.z / kWheelCircumference * 360.0f / kWheelSpinDivisor;
    wheelRoll = engine::NormalizeAngle(wheelRoll + spin);
    const engine::Quat roll = engine::AngleAxis(wheelRoll, engine::kRight);
    const float steer = kMaxWheelSteer * std::min(std::fabs(velocity.x / maxStrafe), 1.0f);
    const engine::Quat steered = engine::AngleAxis(velocity.x >= 0 ? steer : -steer, engine::kUp) * roll;
    const engine::Quat unitRoll = glm::normalize(roll), unitSteered = glm::normalize(steered);
    for (std::size_t i = 0; i < wheels.size(); ++i)
        wheels[i]->transform().SetLocalUnitRotation(i < 2 ? unitSteered : unitRoll);

    if (state == State::Done) return;

    const float t = static_cast<float>(GameTime());
    body->transform().SetLocalPosition({0, kBobAmplitude * std::sin(kBobRate * t), 0});

    if (std::fabs(velocity.x) > kTiltStrafeThreshold)
        towerTilt = std::clamp(towerTilt + kTiltGain * velocity.x / maxStrafe, -maxTowerTilt, maxTowerTilt);
    else
        towerTilt *= kTiltDecay;
    // Every box of the tower leans by the same turn on the one below it.
    const engine::Quat bend = glm::normalize(engine::AngleAxis(towerTilt, engine::kForward));
    for (Box* box : boxes) box->transform().SetLocalUnitRotation(bend);
}

// The drag is measured between two consecutive steering steps; a press sets both samples to the
// press point, so the first step measures the movement since it. The finger is read once a
// frame, so a frame that takes several steps shares its movement out evenly among them: a slow
// frame rate would otherwise steer its whole slide in one step (cut at maxStrafe) and let the
// others brake.
void Player::Control() {
    if (!touch) {
        StrafeDeceleration();
        return;
    }
    const engine::Vec2 pointer = scene().input.pointer.position;
    const std::uint32_t stepsLeft = scene().time.fixedStepsLeftInFrame;
    currMousePos = stepsLeft > 1 ? prevMousePos + (pointer - prevMousePos) / static_cast<float>(stepsLeft) : pointer;
    if (GameManager::instance->state == GameManager::ApplicationState::Gameplay) {
        const float toReference = kDragReferenceWidth / static_cast<float>(std::max(scene().display.width, 1));
        const float dx = (currMousePos.x - prevMousePos.x) * toReference;
        if (std::fabs(dx) > kDragDeadZone) {
            const float shaped = std::copysign(std::pow(std::fabs(dx), kDragExponent), dx);
            const engine::Vec3 v = rb->velocity();
            // A drag against the current sideways motion only stops it in this step.
            const bool reversal = (dx > 0 && v.x < 0) || (dx < 0 && v.x > 0);
            float vx = reversal ? 0.0f : v.x + shaped * strafeAcceleration * GameSettings::instance->inputSensitivity;
            vx = std::clamp(vx, -maxStrafe, maxStrafe);
            rb->SetVelocity({vx, v.y, v.z});
        } else {
            StrafeDeceleration();
        }
    } else {
        StrafeDeceleration();
    }
    prevMousePos = currMousePos;
}

void Player::FixPositionX() {
    const engine::Vec3 p = transform().position();
    if (p.x > kRoadBound)
        transform().SetPosition({kRoadBound, p.y, p.z});
    else if (p.x < -kRoadBound)
        transform().SetPosition({-kRoadBound, p.y, p.z});
}

void Player::Camera() {
    const float t = std::clamp((transform().position().x + kRoadBound) / (2 * kRoadBound), 0.0f, 1.0f);
    const float targetYaw = kYawAtLeftBound * (1 - t);
    // Turning the rotation about the vertical by the change of yaw leaves the other two angles
    // as they are, without taking it apart into angles and putting it together again.
    const engine::Quat rotation = camRotator->rotation();
    const float y = engine::YawFromQuat(rotation);
    const float goal = y + ShortestAngle(y, targetYaw);
    const float yaw = SmoothDampFromRest(y, goal, scene().time.fixedDeltaTime);
    camRotator->SetRotation(engine::AngleAxis(yaw - y, engine::kUp) * rotation);
}

void Player::StrafeDeceleration() {
    const engine::Vec3 v = rb->velocity();
    rb->SetVelocity({v.x / kStrafeDecelerationDivisor, v.y, v.z});
}

void Player::ZeroStrafe() {
    const engine::Vec3 v = rb->velocity();
    rb->SetVelocity({0, v.y, v.z});
}

// A truck that is done (the level lost, or the tower launched) is no longer driven: a box it
// still touches where it stopped changes its speed, never sets it rolling on again.
void Player::SetForwardVelocity(float vz) {
    if (state == State::Done) return;
    const engine::Vec3 v = rb->velocity();
    rb->SetVelocity({v.x, v.y, vz});
}

}  // namespace game
