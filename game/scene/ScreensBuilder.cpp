#include "game/scene/ScreensBuilder.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/TextLabel3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/scene/InGameUIBuilder.h"
#include "game/scene/ScreenStyle.h"
#include "game/scene/TruckBuilder.h"
#include "game/ui/DefeatScreen.h"
#include "game/ui/EscapeKeyPause.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/ScoresPopup.h"
#include "game/ui/UI.h"
#include "game/ui/VictoryScreen.h"

namespace game {
namespace {

using engine::Anchors;
using engine::Color;
using engine::GameObject;

// The menu's start area: everything below its top third.
constexpr float kStartAreaTop = 1.0f / 3.0f;

MainMenu& BuildMainMenu(ScreenKit& kit, GameObject& parent) {
    const ScreenStyle& style = kit.style;
    GameObject& screen = kit.Screen(parent, "MainMenu", false);
    MainMenu& menu = screen.AddComponent<MainMenu>();

    // The start area comes first so the controls above it are drawn over it and take their own
    // presses; it covers only the lower two thirds anyway.
    engine::Button& start = kit.TapArea(screen, "StartArea", Anchors::Span({0, kStartAreaTop}, {1, 1}));
    start.onClick.AddListener([] { GameManager::instance->StartGame(); });

    // White on the pale skies and the haze of the horizon: a dark rim and a soft drop shadow
    // (drawn first, so behind) keep it readable on every colour.
    kit.Label(screen, "TitleShadow", Anchors::At({0.5f, 0.12f}, {980, 200}, {0, 9}), "HUE HAULER", style.titleSize * 1.3f)
        .color = {0, 0, 0, 0.3f};
    kit.OutlinedLabel(screen, "Title", Anchors::At({0.5f, 0.12f}, {980, 200}), "HUE HAULER", style.titleSize * 1.3f);
    menu.levelLabel = &kit.PlateLabel(screen, "Level", Anchors::At({0.5f, 0.215f}, {460, 120}), "", style.largeSize,
                                      style.shade);
    menu.highScoresLabel = &kit.PlateLabel(screen, "HighScores", Anchors::At({0.5f, 0.285f}, {720, 100}), "",
                                           style.bodySize, style.shade);
    // Under the standing truck, which the camera shows low and right of the middle, so the hint
    // never hides the truck in its new colour.
    kit.PlateLabel(screen, "TapToPlay", Anchors::At({0.5f, 0.9f}, {720, 150}), "TAP TO PLAY", style.largeSize,
                   style.primary);

    // Bound by the settings screen and the debug menu, which find them by these names.
    kit.Button(screen, "SettingsButton", Anchors::At({1, 0}, {300, 120}, {-40, 60}), "SETTINGS", style.secondary);
    kit.TapArea(screen, "SecretMenuButton", Anchors::At({0, 0}, {180, 180}));
    return menu;
}

VictoryScreen& BuildVictoryScreen(ScreenKit& kit, GameObject& parent) {
    const ScreenStyle& style = kit.style;
    GameObject& screen = kit.Screen(parent, "VictoryScreen", false);
    VictoryScreen& victory = screen.AddComponent<VictoryScreen>();
    engine::Image& panel = kit.Panel(screen, "ScoresPanel", Anchors::At({0.5f, 0.45f}, {860, 700}), style.panel);
    victory.scoresPanel = &panel.gameObject();
    victory.levelNumberLabel = &kit.Label(panel.gameObject(), "Level", Anchors::Span({0, 0.05f}, {1, 0.3f}), "",
                                          style.largeSize);
    victory.levelScoresLabel = &kit.Label(panel.gameObject(), "LevelScores", Anchors::Span({0, 0.35f}, {1, 0.55f}),
                                          "", style.bodySize);
    victory.totalScoresLabel = &kit.Label(panel.gameObject(), "TotalScores", Anchors::Span({0, 0.6f}, {1, 0.85f}),
                                          "", style.bodySize);
    victory.newRecordLabel = &kit.PlateLabel(screen, "NewRecord", Anchors::At({0.5f, 0.22f}, {640, 130}),
                                             "NEW RECORD!", style.largeSize, style.highlight)
                                  .gameObject();
    victory.newBallLabel = &kit.Label(screen, "NewBall", Anchors::At({0.5f, 0.66f}, {640, 90}), "", style.smallSize)
                                .gameObject();
    victory.perfectlabel =
        &kit.Label(screen, "Perfect", Anchors::At({0.5f, 0.3f}, {640, 110}), "PERFECT!", style.largeSize)
             .gameObject();
    for (GameObject* hidden : {victory.newRecordLabel, victory.newBallLabel, victory.perfectlabel})
        hidden->SetActive(false);
    engine::Button& next = kit.Button(screen, "Continue", Anchors::At({0.5f, 0.78f}, {600, 160}), "CONTINUE",
                                      style.primary);
    next.onClick.AddListener([] { GameManager::instance->SwitchToMainMenuAfterGame(); });
    victory.buttons = {&next.gameObject()};
    return victory;
}

DefeatScreen& BuildDefeatScreen(ScreenKit& kit, GameObject& parent, ConfigReader& config) {
    const ScreenStyle& style = kit.style;
    GameObject& screen = kit.Screen(parent, "DefeatScreen", false);
    DefeatScreen& defeat = screen.AddComponent<DefeatScreen>();
    defeat.appearTime = config.Float("ui.defeatAppearTime", 0.01f, 10);
    defeat.disappearTime = config.Float("ui.defeatDisappearTime", 0.01f, 10);
    engine::Image& backdrop = kit.ui.Panel(screen, "Backdrop", Anchors::Fill(), Color::Clear());
    engine::Image& panel = kit.Panel(screen, "Panel", Anchors::At({0.5f, 0.45f}, {860, 560}), style.panel);
    kit.Label(panel.gameObject(), "Title", Anchors::Span({0, 0.1f}, {1, 0.45f}), "TRY AGAIN", style.titleSize);
    defeat.scores = &kit.Label(panel.gameObject(), "Scores", Anchors::Span({0, 0.55f}, {1, 0.85f}), "",
                               style.largeSize);
    defeat.newRecordLabel = &kit.PlateLabel(screen, "NewRecord", Anchors::At({0.5f, 0.22f}, {640, 130}),
                                            "NEW RECORD!", style.largeSize, style.highlight)
                                 .gameObject();
    defeat.newRecordLabel->SetActive(false);
    defeat.blackBGs = {&backdrop};
    defeat.RTs = {panel.gameObject().GetComponent<engine::RectTransform>()};
    return defeat;
}

GameObject& BuildPauseScreen(ScreenKit& kit, GameObject& parent) {
    const ScreenStyle& style = kit.style;
    GameObject& screen = kit.Screen(parent, "PauseScreen", false);
    kit.ui.Panel(screen, "Backdrop", Anchors::Fill(), style.shade);
    // Laid out from the card's top: the title, then the two buttons a thumb's width apart, so a
    // press meant for one never lands on the other.
    constexpr float kButtonHeight = 160, kButtonGap = 60, kFirstButtonTop = 230;
    engine::Image& panel = kit.Panel(screen, "Panel", Anchors::At({0.5f, 0.45f}, {800, 700}), style.panel);
    kit.Label(panel.gameObject(), "Title", Anchors::At({0.5f, 0}, {800, 180}, {0, 30}), "PAUSED", style.titleSize);
    engine::Button& resume = kit.Button(panel.gameObject(), "ResumeButton",
                                        Anchors::At({0.5f, 0}, {560, kButtonHeight}, {0, kFirstButtonTop}), "RESUME",
                                        style.primary);
    resume.onClick.AddListener([] { GameManager::instance->ResumeGame(); });
    engine::Button& menu = kit.Button(
        panel.gameObject(), "MenuButton",
        Anchors::At({0.5f, 0}, {560, kButtonHeight}, {0, kFirstButtonTop + kButtonHeight + kButtonGap}), "MAIN MENU",
        style.secondary);
    menu.onClick.AddListener([] { GameManager::instance->SwitchToMainMenuFromGame(); });
    return screen;
}

// The score pop-up template of the pool "ScoresPopup": "+1" in bold world text that faces the
// camera, coloured and rimmed so it reads over the truck, the tower and the road alike.
void RegisterScoresPopup(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    const float time = config.Float("ui.popupTime", 0.01f, 10);
    const float flyHeight = config.Float("ui.popupFlyHeight", 0, 100);
    const float size = config.Float("ui.popupSize", 0.01f, 10);
    const std::string text = config.String("ui.popupText");
    const Color color = config.Color("ui.popupColor");
    const float outlineWidth = config.Float("ui.popupOutlineWidth", 0, size * 0.1f);
    const Color outlineColor = config.Color("ui.popupOutlineColor");
    ctx.scene.pool.RegisterTemplate("ScoresPopup", [=](engine::Scene& scene) -> GameObject& {
        GameObject& object = scene.CreateObject("ScoresPopup");
        engine::TextLabel3D& label = object.AddComponent<engine::TextLabel3D>();
        label.text = text;
        label.size = size;
        label.billboard = true;
        // It starts inside the truck's cab: depth would hide it behind the cab and the fork mast.
        label.onTop = true;
        label.outlineWidth = outlineWidth;
        ScoresPopup& popup = object.AddComponent<ScoresPopup>();
        popup.time = time;
        popup.flyHeight = flyHeight;
        popup.color = color;
        popup.rimColor = outlineColor;
        popup.label = &label;
        return object;
    });
}

}  // namespace

void BuildScreens(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    const ScreenStyle style = ScreenStyle::Read(config);
    ScreenKit kit(ctx.scene, style);

    engine::Canvas& canvas = kit.ui.Canvas("UI", style.referenceResolution, style.matchWidthOrHeight);
    GameObject& root = canvas.gameObject();
    UI& ui = root.AddComponent<UI>();
    root.AddComponent<EscapeKeyPause>();

    // Children draw in this order, each over the ones before, and the topmost takes a press:
    // the menus, then the blocker over them, then what must answer while it blocks (the in-game
    // display with its continue and pause controls, the pause screen), then the fader over all.
    ui._mainMenu = &BuildMainMenu(kit, root);
    ui._victoryScreen = &BuildVictoryScreen(kit, root);
    ui._defeatScreen = &BuildDefeatScreen(kit, root, config);
    // Where the settings screen goes when it is built.
    kit.ui.Node(root, "SettingsScreenLayer", Anchors::Fill());
    engine::Image& blocker = kit.ui.Panel(root, "Blocker", Anchors::Fill(), Color::Clear());
    blocker.gameObject().SetActive(false);
    ui._blocker = &blocker.gameObject();
    ui._inGameUI = &BuildInGameUI(kit, root, config, ctx.assets);
    // The display keeps a touch-drag receiver, though the truck steers from the pointer itself.
    ui._inGameUI->clickReceiver = &AddClickReceiver(ctx, ui._inGameUI->gameObject());
    ui._pauseScreen = &BuildPauseScreen(kit, root);
    // Where the debug menu goes when it is built.
    kit.ui.Node(root, "SecretMenuLayer", Anchors::Fill());
    ui._console = &kit.ui.Label(root, "Console", Anchors::Span({0.02f, 0.9f}, {0.98f, 0.98f}), "", style.smallSize,
                                style.text, engine::TextAlign::LowerLeft);
    // Opaque from the first frame, and never in the way of a press.
    ui._fader = &kit.ui.Panel(root, "Fader", Anchors::Fill(), Color::Black());
    ui._fader->raycastTarget = false;

    RegisterScoresPopup(ctx);
    ctx.links.ui = &ui;
}

}  // namespace game
