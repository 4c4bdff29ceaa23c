// The tapping run between the speed arrows and the final obstacle: taps fill the gauge, the
// speed rises while taps keep coming and falls once they stop, and at the obstacle the tower is
// launched forward over the multiplier zones, harder with a fuller gauge and a higher speed.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/UI.h"

namespace game {
namespace {

constexpr float kMinFinishingForce = 0.1f;
constexpr float kMaxFinishingForce = 1.0f;
constexpr float kFinishSpeedStep = 0.02f;     // speed change per step, units per second
constexpr float kGlideToCentreSeconds = 1.0f;
constexpr float kLaunchScale = 10.0f;
constexpr float kLaunchLiftPerUnit = 0.2f;    // extra forward speed factor per unit of box height
constexpr float kLaunchUpSpeed = 1.0f;        // units per second, the same for every box
// Nothing solid lies below the road, the finish and the zones, all near height 0 and above the
// sea: a launched box this far down has missed them all for good and only falls on.
constexpr float kSunkDepth = -10.0f;

}  // namespace

void Player::StartFinalAcceleration() {
    state = State::FinalAcceleration;
    const engine::Vec3 v = rb->velocity();
    rb->SetVelocity({0, v.y, v.z});
    finishingForce = kMinFinishingForce;
    finishingLastTapTime = static_cast<float>(GameTime());
    // Steering is off from here, so the truck glides onto the centre line as it rolls on.
    engine::Scene& world = scene();
    world.tweens.Cancel(&gameObject());
    world.tweens.LocalX(&gameObject(), 0, kGlideToCentreSeconds);
}

void Player::FinalSliderIncrease() {
    finishingForce = std::min(finishingForce + finishingTapForce, kMaxFinishingForce);
    UI::inGameUI->RefreshAccelerationSlider();
}

void Player::FinalSliderDecreasing() {
    finishingForce = std::max(finishingForce - finishingForceLose, kMinFinishingForce);
    UI::inGameUI->RefreshAccelerationSlider();
}

void Player::FinishRunStep() {
    FinalSliderDecreasing();
    if (static_cast<float>(GameTime()) > finishingLastTapTime + finishingLoseDelay)
        speed = std::max(speed - kFinishSpeedStep, minSpeed);
    else
        speed = std::min(speed + kFinishSpeedStep, finalMaxSpeed);
    SetForwardVelocity(speed);
}

void Player::FinalObstacleReached() {
    GameSettings::instance->Vibrate(GameSettings::Haptic::Finish);
    PushBoxesAtFinal();
    state = State::Done;
    GameManager::instance->SwitchToBoxFlyingStage();
}

void Player::PushBoxesAtFinal() {
    const float k = finishingForce * kLaunchScale * ((speed - minSpeed) / (finalMaxSpeed - minSpeed) + 1);
    engine::Random& random = engine::Random::Global();
    for (Box* box : boxes) {
        box->gameObject().SetParent(nullptr, true);
        box->rb->SetKinematic(false);
        box->rb->SetVelocity(engine::Vec3(0));
        const float y = box->transform().position().y;
        box->rb->AddForce({0, kLaunchUpSpeed, k * (1 + kLaunchLiftPerUnit * y)},
                          engine::RigidBody::ForceMode::VelocityChange);
        box->rb->SetAngularVelocity(engine::Vec3(0));
        const float a = random.Range(20.0f, 25.0f);
        const float c = random.Range(-10.0f, 10.0f);
        box->rb->AddTorque({a, 0, c}, engine::RigidBody::ForceMode::VelocityChange);
        box->coll->SetEnabled(true);
        box->coll->SetTrigger(false);
    }
}

// A launched box that missed everything falls without end under the sea, out of sight; it
// leaves play there (its object switched off until the next level returns it to the pool), so
// the rest of the flight does not simulate and sweep its fall.
void Player::RetireSunkBoxes() {
    for (Box* box : boxes) {
        engine::GameObject& object = box->gameObject();
        if (object.activeSelf() && box->transform().position().y < kSunkDepth) object.SetActive(false);
    }
}

}  // namespace game
