// What the truck touches. The truck tells objects apart only by the tag of the other collider:
// boxes, gates and the speed arrows are triggers and arrive as trigger contacts; walls, saws and
// the final obstacle are solid and arrive as physical contacts of the truck's body.
#include <algorithm>
#include <string>

#include "engine/core/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/Saw.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/ScoresPopup.h"
#include "game/ui/UI.h"

namespace game {
namespace {

constexpr float kThrowLiftPerUnit = 0.25f;  // extra throw speed per unit of a box's height
constexpr float kBoxSoundVolume = 0.3f;
constexpr engine::Vec3 kScoresPopupPosition{0, 0.5f, -0.5f};  // relative to the truck

// Sound ids of the truck's contacts.
constexpr std::int32_t kSoundBoxTaken = 1;
constexpr std::int32_t kSoundWrongBox = 2;
constexpr std::int32_t kSoundGate = 3;
constexpr std::int32_t kSoundObstacle = 5;

}  // namespace

void Player::OnTriggerContact(engine::Collider& other) {
    const std::string& tag = other.tag;
    if (tag == "ColorChanger") {
        PassGate(other.gameObject());
    } else if (tag == "Box") {
        if (Box* b = other.gameObject().GetComponent<Box>()) TouchBox(*b);
    } else if (tag == "SpeedArrows") {
        if (state == State::Moving) {
            StartFinalAcceleration();
            GameManager::instance->SwitchToAccelerationStage();
        }
    }
}

void Player::PassGate(engine::GameObject& gate) {
    GameColor* g = gate.GetComponent<ColorChanger>()->gameColor;
    ApplyGameColor(g);
    EffectManager::instance->SetEnvironmentColor(*g);
    for (Box* box : boxes) box->ApplyGameColor(g);
    SoundManager::instance->PlaySound(kSoundGate, 1.0f);
}

void Player::TouchBox(Box& b) {
    GameManager& flow = *GameManager::instance;
    if (b.gameColor == gameColor) {
        // Only a box lying on the road counts; one already collected or flying gives nothing.
        if (b.state != Box::State::Idle) return;
        TakeBoxToStack(b);
        SoundManager::instance->PlaySound(kSoundBoxTaken, kBoxSoundVolume, true);
        GameSettings::instance->HapticPop();
        speed = std::min(speed + speedIncreasing, maxSpeed);
        SetForwardVelocity(speed);
        flow.scores += 1;
        UI::inGameUI->RefreshScoresLabel();
        ShowScoresPopup();
        return;
    }
    UI::inGameUI->dangerAnimator->SetTrigger("Danger");
    SoundManager::instance->PlaySound(kSoundWrongBox, kBoxSoundVolume, true);
    GameSettings::instance->Vibrate(GameSettings::Haptic::WrongBox);
    speed = std::max(speed - speedDecreasing, minSpeed);
    SetForwardVelocity(speed);
    // The score never drops below zero, and at zero the label is left as it is.
    if (flow.scores >= 1) {
        flow.scores -= 1;
        UI::inGameUI->RefreshScoresLabel();
    }
    if (!bottomBox) {
        CameraHolder::instance->SmallShake();
        flow.FinishWithDefeat(GameManager::DefeatReason::NoneBoxes);
    } else {
        LoseBox();
    }
}

void Player::ShowScoresPopup() {
    engine::GameObject& popup = *scene().pool.Take("ScoresPopup");
    popup.SetParent(&gameObject(), false);
    popup.transform().SetLocalPosition(kScoresPopupPosition);
    popup.GetComponent<ScoresPopup>()->Initialize();
}

void Player::OnPhysicalContact(const engine::Collision& collision) {
    const std::string& tag = collision.collider->tag;
    if (state == State::Moving) {
        if (tag == "Wall") {
            HitObstacle(collision);
        } else if (tag == "Saw") {
            if (Saw* saw = collision.gameObject->GetComponent<Saw>()) saw->state = Saw::State::Stand;
            HitObstacle(collision);
        }
    } else if (state == State::FinalAcceleration) {
        if (tag == "Final Obstacle") FinalObstacleReached();
    }
}

void Player::HitObstacle(const engine::Collision& collision) {
    rb->SetVelocity(engine::Vec3(0));
    rb->SetAngularVelocity(engine::Vec3(0));
    SoundManager::instance->PlaySound(kSoundObstacle, 1.0f, true);
    GameSettings::instance->Vibrate(GameSettings::Haptic::Crash);
    // The rig stays where it was; its state stays None, so it simply stands from now on.
    CameraHolder::instance->gameObject().SetParent(nullptr, true);

    const engine::Vec3 o = collision.gameObject->transform().position();
    const engine::Vec3 t = transform().position();
    engine::Vec3 d{o.x - t.x, 0, o.z - t.z};
    const float length = glm::length(d);
    d = length > 0.00001f ? d / length : engine::Vec3(0);

    for (Box* box : boxes) {
        box->gameObject().SetParent(nullptr, true);
        box->rb->SetKinematic(false);
        box->rb->SetVelocity(engine::Vec3(0));
        const float y = box->transform().position().y;
        box->rb->AddForce(d * (1 + kThrowLiftPerUnit * y), engine::RigidBody::ForceMode::VelocityChange);
        box->rb->SetAngularVelocity(engine::Vec3(0));
        box->coll->SetEnabled(true);
        box->coll->SetTrigger(false);
    }
    GameManager::instance->FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
}

}  // namespace game
