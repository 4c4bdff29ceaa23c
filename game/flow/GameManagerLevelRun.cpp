// The run of one level: building ahead while driving, the two stage changes the truck reports,
// the slow motion of the final collision, and the two ends of a level.
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveLoadManager.h"
#include "game/flow/VelmoraAnalytics.h"

namespace game {

std::int32_t GameManager::FinalScore(float multiplier, std::int32_t scores) {
    // Kept in a float on purpose: the ×2.6 zone lies just below 2.6, so 45 × 2.6 gives 116.
    const float product = multiplier * static_cast<float>(scores);
    if (std::isnan(product)) return 0;
    if (product >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (product <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);  // truncates toward zero
}

engine::Routine GameManager::CheckingGameplay() {
    while (state == ApplicationState::Gameplay) {
        co_await engine::WaitSeconds(kCheckInterval);
    }
}

void GameManager::SwitchToAccelerationStage() { gameplayStage = GameplayStage::TappingAtSpeedArrows; }

void GameManager::SwitchToBoxFlyingStage() {
    gameplayStage = GameplayStage::FlyingBoxes;
    StopRoutine(checkingRoutine);
    checkingRoutine = StartRoutine(CheckingFinishFly());
    StartRoutine(_FinalCollisionAnimation());
}

engine::Routine GameManager::_FinalCollisionAnimation() {
    engine::Scene& world = scene();
    world.time.timeScale = 0.1f;
    co_await engine::WaitSeconds(1);
}

engine::Routine GameManager::CheckingFinishFly() {
    while (state == ApplicationState::Gameplay) {
        co_await engine::WaitSeconds(kCheckInterval);
    }
}

void GameManager::FinishWithDefeat(DefeatReason defeatReason) {
    if (state != ApplicationState::Gameplay) return;
    state = ApplicationState::Defeat;
    VelmoraAnalytics::OnLevelEnd(levelIndex, false, static_cast<float>(scores));
    StartRoutine(_Finishing_Defeat(defeatReason));
}

engine::Routine GameManager::_Finishing_Defeat(DefeatReason /*defeatReason*/) {
    co_await engine::WaitSeconds(1.75f);
}

void GameManager::FinishWithVictory() {
    state = ApplicationState::Victory;
    finalScores = FinalScore(multiplier, scores);
    newRecord = finalScores > highScores;
    if (newRecord) highScores = finalScores;
    VelmoraAnalytics::OnLevelEnd(levelIndex, true, static_cast<float>(finalScores));
    // After the last pattern the levels start again from the first.
    const int next = levelIndex + 1;
    levelIndex = next < static_cast<int>(buildPatterns.size()) ? next : 0;
    StartRoutine(_Finishing_Victory());
}

engine::Routine GameManager::_Finishing_Victory() {
    co_await engine::WaitSeconds(1);
    co_await engine::WaitSeconds(1);
    co_await engine::WaitSeconds(3);
    SaveLoadManager::instance->Save();
}

}  // namespace game
