/*
 * Fills the in-level display by pulling values from GameManager and Player at the moment of each
 * call; nothing here watches them, so a caller changes the value first and refreshes after.
 * Initialize restores the start-of-level look and records the level index that the result text
 * uses later. The count-up and the result routine are started separately, and the routine delays
 * the continue controls only for a new record.
 */
#include "game/ui/InGameUI.h"

#include <fmt/format.h>

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/truck/Player.h"
#include "game/ui/LevelNumber.h"
#include "game/ui/PopIn.h"
#include "game/ui/SteerHint.h"
#include "game/util/QuillerColors.h"

namespace game {
namespace {

// Sound id of the count-up.
constexpr std::int32_t kCountUpSound = 4;

}  // namespace

void InGameUI::Initialize() {
    // A result routine still waiting from the previous level must not bring its badge back.
    StopAllRoutines();
    RefreshScoresLabel();
    accelerationSlider->gameObject().SetActive(false);
    resultPanel->gameObject().SetActive(false);
    multiplierLabel->gameObject().SetActive(false);
    tapToContinue->SetActive(false);
    continueButton->SetActive(false);
    newRecordLabel->SetActive(false);
    tapFast->SetActive(false);
    tryAgain->SetActive(false);
    levelIndexPlayed = GameManager::instance->levelIndex;
    levelLabel->text = LevelNumberText(levelIndexPlayed);
    resultSum->SetActive(false);
    steerHint->Initialize(levelIndexPlayed);
}

void InGameUI::RefreshScoresLabel() { scoresLabel->text = fmt::format("{}", GameManager::instance->scores); }

// The truck's FinalSliderIncrease and FinalSliderDecreasing change finishingForce and then call
// this, so the gauge can rise and sink within one run.
void InGameUI::RefreshAccelerationSlider() {
    accelerationSlider->SetValue(GameManager::instance->player->finishingForce);
    // Read back: the gauge's own clamping to its range decides the tint.
    const float fraction = accelerationSlider->value() / accelerationSlider->maxValue();
    accelerationSliderImage->color = QuillerColors::GreenYellowRedGradient(fraction);
}

void InGameUI::AnimateFinalMultiplierLabel() {
    multiplierLabel->gameObject().SetActive(true);
    const NumberCulture& culture = GameSettings::instance->customCulture;
    multiplierLabel->text = "x" + culture.FormatFixed(GameManager::instance->multiplier, 1);
}

void InGameUI::ShowResultSum() {
    const GameManager& flow = *GameManager::instance;
    const NumberCulture& culture = GameSettings::instance->customCulture;
    resultSum->SetActive(true);
    resultLevelLabel->text = LevelNumberText(levelIndexPlayed) + " COMPLETE";
    // The final score is printed as GameManager holds it, not worked out here: 18 × 1.6 is 28.8,
    // yet the line can read 28.
    resultSumLabel->text = fmt::format("{} \u00D7 {} = {}", flow.scores, culture.FormatFixed(flow.multiplier, 1),
                                       flow.finalScores);
}

void InGameUI::AnimateMultiplierCounting() {
    SoundManager::instance->PlaySound(kCountUpSound, kCountUpVolume, true);
    engine::GameObject* label = &scoresLabel->gameObject();
    engine::Tweens& tweens = scene().tweens;
    // A count-up still running on this label would otherwise keep writing its own numbers between
    // the new ones.
    tweens.Cancel(label);
    const GameManager& flow = *GameManager::instance;
    // The cast drops the fraction, so 27.9 still reads 27 and the final score shows only once the
    // value reaches it.
    tweens
        .Value(label, static_cast<float>(flow.scores), static_cast<float>(flow.finalScores), kCountUpTime)
        .OnUpdate([this](float value) { scoresLabel->text = fmt::format("{}", static_cast<std::int32_t>(value)); });
    ShowResultSum();
}

void InGameUI::ShowResultPanel() { StartRoutine(_ShowingResultPanel()); }

engine::Routine InGameUI::_ShowingResultPanel() {
    if (GameManager::instance->newRecord) {
        engine::ParticleSystem& confetti = *EffectManager::instance->confetti;
        confetti.gameObject().SetActive(true);
        confetti.Play(true);
        newRecordLabel->SetActive(true);
        engine::Tweens& tweens = scene().tweens;
        tweens.Cancel(newRecordLabel);
        // Set after the cancel, so no leftover tween can change the scale again before the badge
        // grows from nothing.
        newRecordLabel->transform().SetLocalScale(engine::Vec3(0));
        tweens.Scale(newRecordLabel, engine::Vec3(1), kRecordBadgeTime);
        SoundManager& sound = *SoundManager::instance;
        sound.PlaySound(sound.soundMagicBig(), 1.0f, false);
        // Only this routine waits here; without a new record the controls below appear with no
        // delay.
        co_await engine::WaitSeconds(kRecordBadgeTime);
    }
    tapToContinue->SetActive(true);
    continueButton->SetActive(true);
}

float InGameUI::AppearUI() {
    PopIn::Appear(scene().tweens, blackBGs, RTs, appearTime);
    return appearTime;
}

float InGameUI::DisappearUI() {
    // The switch-off is handed to PopIn as a callback because an object made inactive here could
    // not show its pop-out.
    PopIn::Disappear(scene().tweens, blackBGs, RTs, disappearTime, [this] { gameObject().SetActive(false); });
    return disappearTime;
}

}  // namespace game
