// The run of one level: building ahead while driving, the two stage changes the truck reports,
// the slow motion of the final collision, and the two ends of a level.
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"

#include <algorithm>
#include "game/flow/SaveLoadManager.h"
#include "game/flow/VelmoraAnalytics.h"
#include "game/level/Level.h"
#include "game/level/MultiplierZone.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/UI.h"

namespace game {

std::int32_t GameManager::FinalScore(float multiplier, std::int32_t scores) {
    // Kept in a float on purpose: the x2.6 zone lies just below 2.6, so 45 x 2.6 gives 116.
    const float product = multiplier * static_cast<float>(scores);
    if (std::isnan(product)) return 0;
    if (product >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (product <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);  // truncates toward zero
}

// At most one zone per check; once the finish area is built BuildNextZone adds nothing.
engine::Routine GameManager::CheckingGameplay() {
    while (state == ApplicationState::Gameplay) {
        if (player->transform().position().z > level->lastBuiltZ - kBuildAheadDistance) level->BuildNextZone();
        co_await engine::WaitSeconds(kCheckInterval);
    }
}

void GameManager::SwitchToAccelerationStage() {
    InGameUI& display = *UI::inGameUI;
    display.accelerationSlider->gameObject().SetActive(true);
    display.RefreshAccelerationSlider();
    display.tapFast->SetActive(true);
    gameplayStage = GameplayStage::TappingAtSpeedArrows;
}

void GameManager::SwitchToBoxFlyingStage() {
    gameplayStage = GameplayStage::FlyingBoxes;
    level->lastMultiplierZone = nullptr;
    // Without any capture the flight thus ends at the first check more than 6 s after the crash.
    MultiplierZone::lastCheckTime = static_cast<float>(scene().time.time) + kFlightQuietTime;
    InGameUI& display = *UI::inGameUI;
    display.accelerationSlider->gameObject().SetActive(false);
    display.tapFast->SetActive(false);
    level->finishLabel->SetActive(false);

    CameraHolder& rig = *CameraHolder::instance;
    rig.state = CameraHolder::State::Stand;
    rig.gameObject().SetParent(nullptr, true);

    StopRoutine(checkingRoutine);
    checkingRoutine = StartRoutine(CheckingFinishFly());
    StartRoutine(_FinalCollisionAnimation());
}

engine::Routine GameManager::_FinalCollisionAnimation() {
    engine::Scene& world = scene();
    SoundManager::instance->PlaySound(6, 0.25f);
    world.time.timeScale = 0.1f;
    // The tween's 3 s are game time, which itself runs slower while the scale is below 1; it
    // lives on the rig so the next start or menu switch cancels it with every other tween.
    CameraHolder& rig = *CameraHolder::instance;
    // A pause owns the time scale: a pause in the very frame of the crash comes after the
    // frame's time was taken, so the rise would otherwise set the time running behind it.
    world.tweens.Value(&rig.gameObject(), 0.5f, 1.0f, 3.0f).OnUpdate([&world](float scale) {
        if (world.time.timeScale > 0) world.time.timeScale = scale;
    });
    co_await engine::WaitSeconds(1);
    rig.state = CameraHolder::State::FollowMultiplierZone;
}

engine::Routine GameManager::CheckingFinishFly() {
    while (state == ApplicationState::Gameplay) {
        // FinishWithVictory changes the state, so the next pass ends the routine.
        if (scene().time.time > static_cast<double>(MultiplierZone::lastCheckTime) + kFlightQuietTime)
            FinishWithVictory();
        co_await engine::WaitSeconds(kCheckInterval);
    }
}

void GameManager::FinishWithDefeat(DefeatReason defeatReason) {
    if (state != ApplicationState::Gameplay) return;
    state = ApplicationState::Defeat;
    VelmoraAnalytics::OnLevelEnd(levelIndex, false, static_cast<float>(scores));
    StartRoutine(_Finishing_Defeat(defeatReason));
}

// Nothing is saved: the next switch to the main menu rebuilds the same level.
engine::Routine GameManager::_Finishing_Defeat(DefeatReason /*defeatReason*/) {
    CameraHolder::instance->SmallShake();
    UI::BlockScreen();
    player->rb->SetVelocity(engine::Vec3(0));
    player->state = Player::State::Done;
    UI::inGameUI->tryAgain->SetActive(true);
    co_await engine::WaitSeconds(1.75f);
    UI::inGameUI->ShowResultPanel();
}

void GameManager::FinishWithVictory() {
    state = ApplicationState::Victory;
    finalScores = FinalScore(multiplier, scores);
    newRecord = finalScores > highScores;
    if (newRecord) highScores = finalScores;
    VelmoraAnalytics::OnLevelEnd(levelIndex, true, static_cast<float>(finalScores));
    // After the last pattern the levels start again from the first. A negative stored index
    // played the first pattern, so winning it moves on as from the first.
    // Compared before adding, so the last index an int holds moves on to 0 instead of overflowing.
    const int current = std::max(levelIndex, 0);
    levelIndex = current < static_cast<int>(buildPatterns.size()) - 1 ? current + 1 : 0;
    // Saved at once as well as after the victory sequence: a phone may end the app, or the
    // player leave through the pause menu, within those five seconds.
    SaveLoadManager::instance->Save();
    StartRoutine(_Finishing_Victory());
}

engine::Routine GameManager::_Finishing_Victory() {
    EffectManager::instance->AnimateBlinkingMultiplierZone();
    co_await engine::WaitSeconds(1);
    InGameUI& display = *UI::inGameUI;
    display.AnimateFinalMultiplierLabel();
    co_await engine::WaitSeconds(1);
    display.AnimateMultiplierCounting();
    co_await engine::WaitSeconds(3);
    display.ShowResultPanel();
    SaveLoadManager::instance->Save();
}

}  // namespace game
