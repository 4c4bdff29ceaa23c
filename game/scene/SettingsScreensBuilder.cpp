/*
 * Assembles the settings screen, the debug menu, the version label and the objects behind the
 * developer actions, and hangs them on a UI canvas that already exists. Each screen is an inactive
 * full-screen object holding a backdrop and a card, and the card's rows are placed by fixed
 * offsets from its top edge. The builders store pointers to the controls in the screen's component
 * first and then connect the listeners that forward changes to it. The canvas, its main menu and
 * the main camera link must be in place beforehand, because the code reads them directly. A
 * missing node or menu button is reported through the config reader while building carries on.
 */
#include "game/scene/SettingsScreensBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/devtools/DeveloperActions.h"
#include "game/devtools/MeshTesting.h"
#include "game/devtools/PhotoMaker.h"
#include "game/devtools/VersionManager.h"
#include "game/effects/SoundManager.h"
#include "game/scene/ScreenStyle.h"
#include "game/ui/FPSDisplay.h"
#include "game/ui/HideWhileShown.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SecretMenu.h"
#include "game/ui/SecretMenuButton.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/UI.h"

namespace game {
namespace {

using engine::Anchors;
using engine::GameObject;

// Both screens are laid out on a card of this width (reference pixels); rows span most of it.
constexpr float kCardWidth = 940;
// Leaves a margin of (940 - 840) / 2 = 50 on each side of the card.
constexpr float kRowWidth = 840;
// Switch rows are placed 150 apart, so this height leaves a gap of 20 between them.
constexpr float kRowHeight = 130;
constexpr float kSwitchSize[2] = {200, 90};
// Also taken off the slider's width, which gives 840 - 70 = 770, or 35 free at each end of the
// row.
constexpr float kSliderHeight = 70;

// The two ends of a slider, in the units of the value it sets. ReadRange reports a pair whose max
// does not exceed its min.
struct SliderRange {
    float min = 0, max = 1;
};

// Reads the keys prefix + "Min" and prefix + "Max" under the same limits. The order of the two is
// checked only while the config has no error yet, so an earlier failure isn't followed by a
// misleading second one. Equal ends are refused too, since such a slider would have no travel. The
// range is returned even after a failure, so callers need no special case.
SliderRange ReadRange(ConfigReader& config, const std::string& prefix, float lowest, float highest) {
    SliderRange range{config.Float(prefix + "Min", lowest, highest), config.Float(prefix + "Max", lowest, highest)};
    if (config.ok() && range.max <= range.min) config.Fail(prefix + "Max", "a value greater than " + prefix + "Min");
    return range;
}

// A row of the card `top` reference pixels below its top edge.
GameObject& Row(ScreenKit& kit, GameObject& card, const std::string& name, float top, float height = kRowHeight) {
    return kit.ui.Node(card, name, Anchors::At({0.5f, 0}, {kRowWidth, height}, {0, top})).gameObject();
}

// The anchors are fractions of the row, so one helper serves both the switch rows, where the
// caption has the full height, and the slider rows, where it has the upper part.
engine::TextLabel& Caption(ScreenKit& kit, GameObject& row, const std::string& text, engine::TextAlign align,
                           const Anchors& anchors) {
    engine::TextLabel& label = kit.ui.Label(row, "Caption", anchors, text, kit.style.bodySize, kit.style.text, align);
    label.bold = true;
    // Follows the configured body size: with a bodySize of 40 the minimum is 20.
    label.minFontSize = kit.style.bodySize * 0.5f;
    return label;
}

// "SOUND ....... [switch]"
engine::Toggle& SwitchRow(ScreenKit& kit, GameObject& card, const std::string& name, const std::string& caption,
                          float top) {
    GameObject& row = Row(kit, card, name, top);
    // The caption ends at 0.7 * 840 = 588 and the 200 wide switch starts at 640, so the two don't
    // overlap. A wider switch needs a smaller share here.
    Caption(kit, row, caption, engine::TextAlign::MiddleLeft, Anchors::Span({0, 0}, {0.7f, 1}));
    return kit.ui.Switch(row, "Switch", Anchors::At({1, 0.5f}, {kSwitchSize[0], kSwitchSize[1]}), kit.style.shade,
                         kit.style.primary, false, kit.style.secondary);
}

// "SENSITIVITY ........ 1.25" over a full-width slider.
struct SliderRow {
    // Non-owning pointers into the scene, all set by MakeSliderRow. The row itself is handed out
    // so that a caller can attach more labels to it.
    GameObject* row = nullptr;
    engine::Slider* slider = nullptr;
    engine::TextLabel* value = nullptr;
};

// The row is 130 + 70 + 20 = 220 high. Caption and value share the top 55%, down to 121, and the
// slider fills the last 70, from 150 to 220. The value label starts empty, so its text has to be
// written by whoever receives the row.
SliderRow MakeSliderRow(ScreenKit& kit, GameObject& card, const std::string& name, const std::string& caption,
                        float top, SliderRange range) {
    SliderRow made;
    made.row = &Row(kit, card, name, top, kRowHeight + kSliderHeight + 20);
    const Anchors captionArea = Anchors::Span({0, 0}, {0.7f, 0.55f});
    Caption(kit, *made.row, caption, engine::TextAlign::MiddleLeft, captionArea);
    made.value = &kit.ui.Label(*made.row, "Value", Anchors::Span({0.7f, 0}, {1, 0.55f}), "", kit.style.bodySize,
                               kit.style.highlight, engine::TextAlign::MiddleRight);
    made.value->bold = true;
    made.slider = &kit.ui.Slider(*made.row, "Slider", Anchors::At({0.5f, 1}, {kRowWidth - kSliderHeight, kSliderHeight}),
                                 kit.style.shade, kit.style.secondary, kit.style.primary, range.min, range.max,
                                 range.min);
    return made;
}

// The full-screen screen object: a backdrop that takes every press meant for what lies under
// it, and the card holding the controls with its title. The card is opaque: the menu's title
// and labels under it would show through as ghosts behind the rows.
GameObject& Card(ScreenKit& kit, GameObject& screen, const std::string& title, float height) {
    // Added before the card because later children lie on top and take the press. Added after it,
    // the backdrop would swallow presses meant for the controls.
    kit.ui.Panel(screen, "Backdrop", Anchors::Fill(), kit.style.shade);
    const engine::Color opaque{kit.style.panel.r, kit.style.panel.g, kit.style.panel.b, 1};
    GameObject& card = kit.Panel(screen, "Card", Anchors::At({0.5f, 0.5f}, {kCardWidth, height}), opaque)
                           .gameObject();
    // Takes the card from 30 to 170 below its top edge, so the first row must start lower; the two
    // screens use 210 and 190.
    kit.Label(card, "Title", Anchors::At({0.5f, 0}, {kRowWidth, 140}, {0, 30}), title, kit.style.titleSize);
    return card;
}

// The listener keeps a reference to the screen, so the screen must live as long as the button;
// here the button sits on a card inside that screen. The button's bottom edge is 40 above the
// card's, so on a card of height 1710 it covers 1530 to 1670 and rows have to end before 1530.
engine::Button& CloseButton(ScreenKit& kit, GameObject& card, const std::string& caption, GameObject& screen) {
    engine::Button& close = kit.Button(card, "CloseButton", Anchors::At({0.5f, 1}, {520, 140}, {0, -40}), caption,
                                       kit.style.secondary);
    close.onClick.AddListener([&screen] {
        SoundManager::instance->ClickSound();
        screen.SetActive(false);
    });
    return close;
}

// Finds the empty canvas node that fixes a screen's place in the drawing order. If it is missing,
// the error is recorded and the canvas root is returned, so the caller still gets a valid parent
// and can finish building.
GameObject& Layer(GameSceneContext& ctx, const char* name) {
    GameObject* layer = ctx.links.ui->gameObject().FindChild(name);
    if (!layer) {
        ctx.config.Fail("ui", std::string("a UI canvas with the node \"") + name + "\" (made by the screens builder)");
        return ctx.links.ui->gameObject();
    }
    return *layer;
}

// The main menu's button of that name, or nullptr with the build's one error.
engine::Button* MainMenuButton(GameSceneContext& ctx, const char* name) {
    GameObject* object = ctx.links.ui->_mainMenu->gameObject().FindChild(name);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // Covers both cases: no child of that name, and a child that has no Button component.
    if (!button) ctx.config.Fail("ui", std::string("a main menu with the button \"") + name + "\"");
    return button;
}

// The menu's settings button sits in a corner the cards leave free: it hides while one is up.
void HideSettingsButtonUnder(GameSceneContext& ctx, GameObject& screen) {
    // The component goes on the screen and points at the button, so each card carries its own link
    // to the same button.
    if (engine::Button* button = MainMenuButton(ctx, "SettingsButton"))
        screen.AddComponent<HideWhileShown>().hidden = &button->gameObject();
}

// Creates the controls from top to bottom, stores them in the component, then connects the
// listeners. The sliders get their starting value before any listener exists, so building the
// screen doesn't report a change.
SettingsScreen& BuildSettingsScreen(GameSceneContext& ctx, ScreenKit& kit) {
    ConfigReader& config = ctx.config;
    const SliderRange sensRange = ReadRange(config, "ui.settingsScreen.sensitivity", 0.01f, 100);
    const SliderRange volumeRange = ReadRange(config, "ui.settingsScreen.musicVolume", 0, 1);

    GameObject& screen = kit.Screen(Layer(ctx, "SettingsScreenLayer"), "SettingsScreen", false);
    SettingsScreen& settings = screen.AddComponent<SettingsScreen>();
    GameObject& card = Card(kit, screen, "SETTINGS", 1710);

    // The switch rows advance by 150 and the last one ends at 810 + 130 = 940, ahead of the
    // sensitivity row at 980. Inserting a row means moving everything below it and raising the
    // card height.
    settings.soundsToggle = &SwitchRow(kit, card, "Sounds", "SOUND", 210);
    settings.musicToggle = &SwitchRow(kit, card, "Music", "MUSIC", 360);
    settings.vibrationToggle = &SwitchRow(kit, card, "Vibration", "VIBRATION", 510);
    settings.smoothCameraToggle = &SwitchRow(kit, card, "SmoothCamera", "SMOOTH CAMERA", 660);
    settings.colorSymbolsToggle = &SwitchRow(kit, card, "ColorSymbols", "COLOUR SYMBOLS", 810);

    const SliderRow sens = MakeSliderRow(kit, card, "Sensitivity", "SENSITIVITY", 980, sensRange);
    settings.sensSlider = sens.slider;
    settings.sensLabel = sens.value;
    // The two ends of the sensitivity slider, named; nothing switches them.
    settings.easyModeMarker = &kit.ui.Label(*sens.row, "EasyMode", Anchors::At({0, 1}, {200, 50}, {0, 50}), "EASY",
                                            kit.style.smallSize, kit.style.text, engine::TextAlign::UpperLeft)
                                   .gameObject();
    settings.hardModeMarker = &kit.ui.Label(*sens.row, "HardMode", Anchors::At({1, 1}, {200, 50}, {0, 50}), "HARD",
                                            kit.style.smallSize, kit.style.text, engine::TextAlign::UpperRight)
                                   .gameObject();

    // The sensitivity row runs from 980 to 1200 and its EASY and HARD labels hang another 50 below
    // it, so 1250 is the first free position. This row ends at 1470, which leaves 60 above the
    // close button.
    const SliderRow volume = MakeSliderRow(kit, card, "MusicVolume", "MUSIC VOLUME", 1250, volumeRange);
    settings.musicVolumeSlider = volume.slider;
    settings.musicVolumeLabel = volume.value;

    // The listeners copy this pointer instead of capturing a local. The component sits on the
    // screen above the toggles and sliders that call it.
    SettingsScreen* s = &settings;
    settings.soundsToggle->onValueChanged.AddListener([s](bool on) { s->ChangeToggle_Sound(on); });
    settings.musicToggle->onValueChanged.AddListener([s](bool on) { s->ChangeToggle_Music(on); });
    settings.vibrationToggle->onValueChanged.AddListener([s](bool on) { s->ChangeToggle_Vibration(on); });
    settings.smoothCameraToggle->onValueChanged.AddListener([s](bool on) { s->ChangeToggle_SmoothCamera(on); });
    settings.colorSymbolsToggle->onValueChanged.AddListener([s](bool on) { s->ChangeToggle_ColorSymbols(on); });
    // Unlike the toggles, the sliders pass no value on: the listener drops the float and calls a
    // method without arguments.
    settings.sensSlider->onValueChanged.AddListener([s](float) { s->ChangeSlider_Sensitivity(); });
    settings.musicVolumeSlider->onValueChanged.AddListener([s](float) { s->ChangeSlider_MusicVolume(); });

    CloseButton(kit, card, "BACK", screen);
    HideSettingsButtonUnder(ctx, screen);
    // Drawn over the main menu, which stays open underneath, so closing is going back to it.
    if (engine::Button* open = MainMenuButton(ctx, "SettingsButton")) {
        open->onClick.AddListener([&screen] {
            SoundManager::instance->ClickSound();
            screen.SetActive(true);
        });
    }
    return settings;
}

// Hidden until a developer asks: a cube wearing a checker (so scrambled uvs show) and the
// object that receives the procedural mesh, both in view of the menu camera.
MeshTesting& BuildMeshTesting(GameSceneContext& ctx) {
    GameObject& root = ctx.scene.CreateObject("MeshTesting");
    root.transform().SetPosition(ctx.config.Vec3("ui.debugMenu.meshTestingPosition"));
    // The cube and the procedural object are children of this root, so switching the root on or
    // off shows or hides both together.
    root.SetActive(false);

    auto checker = std::make_shared<engine::Texture>(8, 8, engine::Color::White());
    // Squares where x + y is odd turn dark: (0, 0) stays white, (1, 0) and (0, 1) are dark, (1, 1)
    // is white again.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1) checker->SetPixel(x, y, engine::Color(0.2f, 0.2f, 0.25f, 1));
    // Point sampling keeps the borders between the squares sharp; interpolation would smear an 8
    // by 8 texture over a whole cube face.
    checker->SetFilter(engine::Texture::Filter::Point);
    // Both renderers share this one material, so a change to it shows on the cube and on the
    // procedural mesh.
    auto material = engine::Material::Create(engine::Color::White());
    material->SetTexture(engine::Material::kBaseMap, checker);

    GameObject& cube = ctx.scene.CreateObject("Cube", &root);
    // Its own mesh: scrambling a shared one would scramble every box of the game.
    engine::MeshRenderer& cubeRenderer = cube.AddComponent<engine::MeshRenderer>(engine::MeshShapes::Box(), material);
    GameObject& procedural = ctx.scene.CreateObject("Procedural", &root);
    procedural.transform().SetLocalPosition({1.5f, -0.5f, 0});
    // Starts with a null mesh but already has its material, so a mesh supplied later needs no
    // further setup to wear the checker.
    procedural.AddComponent<engine::MeshRenderer>(nullptr, material);

    MeshTesting& testing = root.AddComponent<MeshTesting>();
    testing.cubeMeshFilter = &cubeRenderer;
    testing.proceduralGO = &procedural;
    return testing;
}

// Wires the frame rate display, the two switches, the grid of developer actions and the hidden
// opener in the main menu. The photo maker and the mesh testing object are parameters because the
// actions are made from them, so both must be built first.
SecretMenu& BuildSecretMenu(GameSceneContext& ctx, ScreenKit& kit, PhotoMaker& photo, MeshTesting& meshTesting) {
    ConfigReader& config = ctx.config;

    // Created even when the config starts it hidden, so the menu has an object to refer to. It
    // stands in the scene by itself, outside the debug screen, and closing the menu doesn't
    // deactivate it.
    GameObject& fps = ctx.scene.CreateObject("FPS");
    fps.AddComponent<FPSDisplay>().showMilliseconds = config.Bool("ui.debugMenu.showMilliseconds");
    fps.SetActive(config.Bool("ui.debugMenu.fpsShown"));

    // This layer comes after the blocker and the pause screen among the canvas children, so the
    // menu lies over both.
    GameObject& screen = kit.Screen(Layer(ctx, "SecretMenuLayer"), "SecretMenu", false);
    SecretMenu& menu = screen.AddComponent<SecretMenu>();
    GameObject& card = Card(kit, screen, "DEBUG", 1640);
    menu.toggle_GodMode = &SwitchRow(kit, card, "GodMode", "GOD MODE", 190);
    menu.toggle_FPS = &SwitchRow(kit, card, "FPS", "FRAME RATE", 340);
    menu.fps = &fps;
    SecretMenu* m = &menu;
    menu.toggle_GodMode->onValueChanged.AddListener([m](bool on) { m->ChangeToggle_GodMode(on); });
    menu.toggle_FPS->onValueChanged.AddListener([m](bool on) { m->ChangeToggle_FPS(on); });

    // The developer actions, two to a row.
    const std::vector<DeveloperAction> actions = MakeDeveloperActions(ctx.scene, photo, meshTesting);
    // Two buttons and their gap fill the row width: 2 * 410 + 20 = 840. Rows start 140 apart, and
    // the close button begins at 1640 - 40 - 140 = 1460, so six rows fit above it, the sixth
    // ending at 1330. More than twelve actions need a taller card.
    constexpr float kButtonWidth = 410, kButtonHeight = 120, kGap = 20, kTop = 510;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const float column = i % 2 == 0 ? -1.0f : 1.0f;
        // The integer division pairs the actions before the cast. For i = 3 the column is 1 and
        // the row is 1, giving an x offset of 215 and a top of 650. With an odd number of actions
        // the last one stands alone on the left.
        const float top = kTop + static_cast<float>(i / 2) * (kButtonHeight + kGap);
        const Anchors place =
            Anchors::At({0.5f, 0}, {kButtonWidth, kButtonHeight}, {column * (kButtonWidth + kGap) / 2, top});
        // Every action button has the same object name, so a lookup by name can't tell them apart.
        engine::Button& button = kit.Button(card, "Action", place, actions[i].caption, kit.style.primary);
        button.onClick.AddListener(actions[i].run);
    }
    CloseButton(kit, card, "CLOSE", screen);
    HideSettingsButtonUnder(ctx, screen);

    // Both values are read before the button is looked up, so their config entries are read even
    // if the button is missing.
    const int clicksToOpen = config.Int("ui.debugMenu.clicksToOpen", 0, 255);
    const bool closeOtherScreens = config.Bool("ui.debugMenu.closeOtherScreens");
    if (engine::Button* button = MainMenuButton(ctx, "SecretMenuButton")) {
        // The component lives on the button's own object, which keeps the reference captured by
        // the click listener valid as long as the button exists. The listener just forwards the
        // press; the click count and the screen to open are held by the component.
        SecretMenuButton& hidden = button->gameObject().AddComponent<SecretMenuButton>();
        hidden.clicksToOpen = clicksToOpen;
        hidden.closeOtherScreens = closeOtherScreens;
        hidden.debugMenu = &screen;
        button->onClick.AddListener([&hidden] { hidden.IsClicked(); });
    }
    return menu;
}

// The label is a child of the main menu, so it is shown and hidden with it. It sits in the bottom
// right corner, 24 from the side and 16 from the bottom.
VersionManager& BuildVersionLabel(GameSceneContext& ctx, ScreenKit& kit) {
    GameObject& menu = ctx.links.ui->_mainMenu->gameObject();
    engine::TextLabel& label = kit.ui.Label(menu, "Version", Anchors::At({1, 1}, {320, 60}, {-24, -16}), "",
                                            kit.style.smallSize, kit.style.text, engine::TextAlign::LowerRight);
    VersionManager& version = label.gameObject().AddComponent<VersionManager>();
    // This macro isn't defined here, so a header or the build settings must provide it for the
    // code to compile.
    version.version = HUEHAULER_VERSION;
    version.label = &label;
    return version;
}

}  // namespace

// Needs ctx.links.ui and its _mainMenu to be set, since both are dereferenced without a check. The
// main camera link is copied at this point, so setting it later would not reach the photo maker.
void BuildSettingsAndDebugScreens(GameSceneContext& ctx) {
    // Must be a named local that outlives the kit, because ScreenKit stores a reference to the
    // style and not a copy.
    const ScreenStyle style = ScreenStyle::Read(ctx.config);
    ScreenKit kit(ctx.scene, style);
    UI& ui = *ctx.links.ui;

    // The photo maker and the mesh testing object come before the screens because BuildSecretMenu
    // hands both to the developer actions.
    PhotoMaker& photo = ctx.scene.CreateObject("PhotoMaker").AddComponent<PhotoMaker>();
    photo.mainCamera = ctx.links.mainCamera;
    MeshTesting& meshTesting = BuildMeshTesting(ctx);

    SettingsScreen& settings = BuildSettingsScreen(ctx, kit);
    ui._settingsScreen = &settings;
    ui._secretMenu = &BuildSecretMenu(ctx, kit, photo, meshTesting);
    ui.versionLabel = &BuildVersionLabel(ctx, kit);
    // Publishes the settings screen to later build steps, alongside the pointer held by the UI
    // manager.
    ctx.links.settingsScreen = &settings;
}

}  // namespace game
