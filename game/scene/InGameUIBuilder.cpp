#include "game/scene/InGameUIBuilder.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/scene/ConfigReader.h"
#include "game/ui/InGameUI.h"
#include "game/util/QuillerColors.h"

namespace game {
namespace {

using engine::Anchors;
using engine::Color;
using engine::GameObject;

constexpr float kDangerPeakAlpha = 0.45f;
constexpr float kDangerSeconds = 0.4f;

// A red wash over the whole screen that flashes on the trigger "Danger" and is clear at rest.
engine::Animator& DangerFlash(ScreenKit& kit, GameObject& parent) {
    engine::Image& wash = kit.ui.Panel(parent, "Danger", Anchors::Fill(), Color::Clear());
    wash.raycastTarget = false;
    engine::Animator& animator = wash.gameObject().AddComponent<engine::Animator>();
    const Color red = kit.style.danger;
    animator.colorSink = [&wash](Color c) { wash.color = c; };
    animator.restColor = {red.r, red.g, red.b, 0};
    engine::AnimationClip flash;
    flash.color.keys = {{0, red}};
    flash.alpha.keys = {{0, 0}, {kDangerSeconds * 0.25f, kDangerPeakAlpha}, {kDangerSeconds, 0}};
    flash.duration = kDangerSeconds;
    flash.returnToRest = true;
    animator.AddClip("Danger", std::move(flash));
    return animator;
}

// The gauge shows a value; it must never take the taps that drive it.
engine::Slider& Gauge(ScreenKit& kit, GameObject& parent) {
    engine::Slider& slider = kit.ui.Slider(parent, "Acceleration", Anchors::At({0.5f, 0.8f}, {760, 70}),
                                           kit.style.shade, QuillerColors::GreenYellowRedGradient(0),
                                           Color::White(), 0, 1, 0);
    slider.SetInteractable(false);
    slider.disabledTint = Color::White();
    std::vector<engine::Image*> images;
    slider.gameObject().GetComponentsInChildren(images, true);
    for (engine::Image* image : images) image->raycastTarget = false;
    return slider;
}

}  // namespace

InGameUI& BuildInGameUI(ScreenKit& kit, GameObject& parent, ConfigReader& config) {
    const ScreenStyle& style = kit.style;
    GameObject& screen = kit.Screen(parent, "InGameUI", false);
    InGameUI& display = screen.AddComponent<InGameUI>();
    display.appearTime = config.Float("ui.inGameAppearTime", 0.01f, 10);
    display.disappearTime = config.Float("ui.inGameDisappearTime", 0.01f, 10);

    display.dangerAnimator = &DangerFlash(kit, screen);

    // Under everything else, so the pause control and the labels stay on top of it.
    engine::Button& continueArea = kit.TapArea(screen, "ContinueButton", Anchors::Fill());
    continueArea.onClick.AddListener([] { GameManager::instance->SwitchToMainMenuAfterGame(); });
    display.continueButton = &continueArea.gameObject();

    display.scoresLabel = &kit.PlateLabel(screen, "Scores", Anchors::At({0.5f, 0}, {360, 150}, {0, 60}), "0",
                                          style.largeSize, style.shade);

    engine::Button& pause = kit.Button(screen, "PauseButton", Anchors::At({0, 0}, {140, 140}, {40, 60}), "II",
                                       style.secondary);
    pause.onClick.AddListener([] { GameManager::instance->PauseGame(); });

    display.tapFast = &kit.PlateLabel(screen, "TapFast", Anchors::At({0.5f, 0.7f}, {700, 150}), "TAP FAST!",
                                      style.titleSize, style.primary)
                           .gameObject();
    engine::Slider& gauge = Gauge(kit, screen);
    display.accelerationSlider = &gauge;
    display.accelerationSliderImage = gauge.fillRect->gameObject().GetComponent<engine::Image>();

    engine::TextLabel& multiplier =
        kit.Label(screen, "Multiplier", Anchors::At({0.5f, 0.3f}, {800, 220}), "x1.0", style.titleSize * 1.5f);
    multiplier.color = style.highlight;
    display.multiplierLabel = &multiplier;
    display.multiplierLabelAnimator = &multiplier.gameObject().AddComponent<engine::Animator>();

    engine::Image& result = kit.Panel(screen, "ResultPanel", Anchors::At({0.5f, 0.5f}, {800, 500}), style.panel);
    display.resultPanel = result.gameObject().GetComponent<engine::RectTransform>();
    display.scoresOnResultPanel = &kit.Label(result.gameObject(), "Scores", Anchors::Fill(40), "", style.largeSize);
    display.RTs = {display.resultPanel};

    display.newRecordLabel = &kit.PlateLabel(screen, "NewRecord", Anchors::At({0.5f, 0.42f}, {640, 150}),
                                             "NEW RECORD!", style.largeSize, style.highlight)
                                  .gameObject();
    display.tryAgain = &kit.PlateLabel(screen, "TryAgain", Anchors::At({0.5f, 0.42f}, {640, 170}), "TRY AGAIN",
                                       style.titleSize, style.primary)
                            .gameObject();
    display.tapToContinue = &kit.PlateLabel(screen, "TapToContinue", Anchors::At({0.5f, 0.82f}, {700, 120}),
                                            "TAP TO CONTINUE", style.bodySize, style.shade)
                                 .gameObject();
    return display;
}

}  // namespace game
