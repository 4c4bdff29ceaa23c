#include "game/scene/InGameUIBuilder.h"

#include <algorithm>

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/scene/ConfigReader.h"
#include "game/scene/GameAssets.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SteerHint.h"
#include "game/util/QuillerColors.h"

namespace game {
namespace {

using engine::Anchors;
using engine::Color;
using engine::GameObject;

constexpr float kDangerPeakAlpha = 0.85f;
constexpr float kDangerSeconds = 0.4f;
// The tint fades in from the screen's edges over this many reference pixels, so the middle of
// the screen, where the lane ahead and the boxes' colours are, never changes colour.
constexpr float kDangerEdgeBand = 170;
// Reference pixels per texel of the tint's texture, stretched over the screen.
constexpr float kDangerTexel = 20;

// Opaque white at the screen's edges, clear from kDangerEdgeBand inward (quadratic, so the
// tint thins out softly), for a screen of `size` reference pixels.
engine::Texture& EdgeTintTexture(GameAssets& assets, engine::Vec2 size) {
    const int w = static_cast<int>(size.x / kDangerTexel), h = static_cast<int>(size.y / kDangerTexel);
    engine::Texture& texture = assets.Make<engine::Texture>(w, h);
    texture.SetFilter(engine::Texture::Filter::Bilinear);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance of the texel's centre to the nearest edge, reference pixels.
            const float cx = (static_cast<float>(x) + 0.5f) * kDangerTexel;
            const float cy = (static_cast<float>(y) + 0.5f) * kDangerTexel;
            const float edge = std::min({cx, size.x - cx, cy, size.y - cy});
            const float near = std::max(0.0f, 1 - edge / kDangerEdgeBand);
            texture.SetPixel(x, y, {1, 1, 1, near * near});
        }
    }
    return texture;
}

// A red tint at the screen's edges that flashes on the trigger "Danger" and is clear at rest.
engine::Animator& DangerFlash(ScreenKit& kit, GameObject& parent, GameAssets& assets) {
    engine::Image& wash = kit.ui.Panel(parent, "Danger", Anchors::Fill(), Color::Clear());
    wash.texture = &EdgeTintTexture(assets, kit.style.referenceResolution);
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
    engine::Slider& slider = kit.ui.Slider(parent, "Acceleration", Anchors::At({0.5f, 0.945f}, {760, 70}),
                                           kit.style.shade, QuillerColors::GreenYellowRedGradient(0),
                                           Color::White(), 0, 1, 0);
    slider.SetInteractable(false);
    slider.disabledTint = Color::White();
    std::vector<engine::Image*> images;
    slider.gameObject().GetComponentsInChildren(images, true);
    for (engine::Image* image : images) image->raycastTarget = false;
    return slider;
}

// Which level was won and how its final score came about, on a card under the counted score.
void ResultSum(ScreenKit& kit, GameObject& parent, InGameUI& display) {
    const ScreenStyle& style = kit.style;
    engine::Image& card = kit.Panel(parent, "ResultSum", Anchors::At({0.5f, 0}, {820, 250}, {0, 440}), style.panel);
    card.raycastTarget = false;
    display.resultSum = &card.gameObject();
    display.resultLevelLabel =
        &kit.Label(card.gameObject(), "Level", Anchors::Span({0, 0.06f}, {1, 0.44f}), "", style.bodySize);
    display.resultSumLabel =
        &kit.Label(card.gameObject(), "Sum", Anchors::Span({0, 0.44f}, {1, 0.94f}), "", style.largeSize);
    display.resultSumLabel->color = style.highlight;
}

// A hand sweeping over the road below the truck, where the thumb rests, with what to do; low
// enough that it never covers the truck or its pop-ups.
SteerHint& SteerHintArea(ScreenKit& kit, GameObject& parent, ConfigReader& config) {
    const ScreenStyle& style = kit.style;
    GameObject& area = kit.ui.Node(parent, "SteerHint", Anchors::At({0.5f, 1}, {1000, 300}, {0, -40})).gameObject();
    SteerHint& hint = area.AddComponent<SteerHint>();
    hint.sweepDistance = config.Float("ui.steerHintSweep", 0, 500);
    hint.sweepTime = config.Float("ui.steerHintSweepTime", 0.1f, 10);
    // The hand is line art: white on a dark round plate it reads as an icon on any road.
    constexpr float kPlate = 190;
    engine::Image& plate = kit.ui.Panel(area, "Hand", Anchors::At({0.5f, 0}, {kPlate, kPlate}),
                                        {style.outline.r, style.outline.g, style.outline.b, 0.8f}, kPlate / 2);
    plate.raycastTarget = false;
    // A rim of its own colour thickens the hand's thin strokes.
    engine::TextLabel& hand = kit.Label(plate.gameObject(), "Glyph", Anchors::Fill(), "\u261D", kPlate * 1.3f);
    hand.outlineColor = hand.color;
    hand.outlineWidth = kPlate * 0.03f;
    hint.hand = plate.gameObject().GetComponent<engine::RectTransform>();
    kit.OutlinedLabel(area, "Caption", Anchors::At({0.5f, 1}, {900, 100}), "DRAG TO STEER", style.largeSize);
    area.SetActive(false);
    return hint;
}

}  // namespace

InGameUI& BuildInGameUI(ScreenKit& kit, GameObject& parent, ConfigReader& config, GameAssets& assets) {
    const ScreenStyle& style = kit.style;
    GameObject& screen = kit.Screen(parent, "InGameUI", false);
    InGameUI& display = screen.AddComponent<InGameUI>();
    display.appearTime = config.Float("ui.inGameAppearTime", 0.01f, 10);
    display.disappearTime = config.Float("ui.inGameDisappearTime", 0.01f, 10);

    display.dangerAnimator = &DangerFlash(kit, screen, assets);

    // Under everything else, so the pause control and the labels stay on top of it.
    engine::Button& continueArea = kit.TapArea(screen, "ContinueButton", Anchors::Fill());
    continueArea.onClick.AddListener([] { GameManager::instance->SwitchToMainMenuAfterGame(); });
    display.continueButton = &continueArea.gameObject();

    display.scoresLabel = &kit.PlateLabel(screen, "Scores", Anchors::At({0.5f, 0}, {360, 150}, {0, 60}), "0",
                                          style.largeSize, style.shade);

    engine::Button& pause = kit.Button(screen, "PauseButton", Anchors::At({0, 0}, {140, 140}, {40, 60}), "II",
                                       style.secondary);
    pause.onClick.AddListener([] { GameManager::instance->PauseGame(); });
    // In the corner opposite the pause control, level with the score.
    display.levelLabel =
        &kit.PlateLabel(screen, "Level", Anchors::At({1, 0}, {300, 110}, {-40, 80}), "", style.bodySize, style.shade);
    display.steerHint = &SteerHintArea(kit, screen, config);

    // The finish run's call and its gauge sit under the truck, which stays in sight as it speeds up.
    display.tapFast = &kit.PlateLabel(screen, "TapFast", Anchors::At({0.5f, 0.87f}, {700, 150}), "TAP FAST!",
                                      style.titleSize, style.primary)
                           .gameObject();
    engine::Slider& gauge = Gauge(kit, screen);
    display.accelerationSlider = &gauge;
    display.accelerationSliderImage = gauge.fillRect->gameObject().GetComponent<engine::Image>();

    // Just under the score, over the sky and the far end of the zones, clear of the zones'
    // labels where the boxes land; the rim keeps it apart from the white labels it may touch.
    engine::TextLabel& multiplier = kit.OutlinedLabel(screen, "Multiplier", Anchors::At({0.5f, 0}, {800, 210}, {0, 225}),
                                                      "x1.0", style.titleSize * 1.5f);
    multiplier.color = style.highlight;
    display.multiplierLabel = &multiplier;
    display.multiplierLabelAnimator = &multiplier.gameObject().AddComponent<engine::Animator>();

    engine::Image& result = kit.Panel(screen, "ResultPanel", Anchors::At({0.5f, 0.5f}, {800, 500}), style.panel);
    display.resultPanel = result.gameObject().GetComponent<engine::RectTransform>();
    display.scoresOnResultPanel = &kit.Label(result.gameObject(), "Scores", Anchors::Fill(40), "", style.largeSize);
    display.RTs = {display.resultPanel};
    ResultSum(kit, screen, display);

    display.newRecordLabel = &kit.PlateLabel(screen, "NewRecord", Anchors::At({0.5f, 0.42f}, {640, 150}),
                                             "NEW RECORD!", style.largeSize, style.highlight)
                                  .gameObject();
    display.tryAgain = &kit.PlateLabel(screen, "TryAgain", Anchors::At({0.5f, 0.42f}, {640, 170}), "TRY AGAIN",
                                       style.titleSize, style.primary)
                            .gameObject();
    // Low, like the menu's TAP TO PLAY: a lost level leaves the truck standing just above.
    display.tapToContinue = &kit.PlateLabel(screen, "TapToContinue", Anchors::At({0.5f, 0.9f}, {700, 120}),
                                            "TAP TO CONTINUE", style.bodySize, style.shade)
                                 .gameObject();
    return display;
}

}  // namespace game
