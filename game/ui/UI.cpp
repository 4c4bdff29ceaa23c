/*
 * Copies the references held by one UI object into class-wide pointers, through which the static
 * methods then work without needing that object. The pointers are null until SetupLinks has run,
 * so it has to come first. Screens are hidden by deactivating their objects. Fades are colour
 * tweens on the fader's object, whose scene supplies the tweens because a static method has no
 * component to ask.
 */
#include "game/ui/UI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/ui/DefeatScreen.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SecretMenu.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/VictoryScreen.h"

namespace game {
namespace {

constexpr engine::Color kClearBlack{0, 0, 0, 0};
constexpr engine::Color kOpaqueBlack{0, 0, 0, 1};

// Takes any screen as its component base and skips an empty slot, so a screen that was never
// linked does not stop the others from closing.
void Deactivate(engine::Component* screen) {
    if (screen) screen->gameObject().SetActive(false);
}

}  // namespace

UI* UI::instance = nullptr;
MainMenu* UI::mainMenu = nullptr;
SettingsScreen* UI::settingsScreen = nullptr;
InGameUI* UI::inGameUI = nullptr;
engine::GameObject* UI::pauseScreen = nullptr;
VictoryScreen* UI::victoryScreen = nullptr;
DefeatScreen* UI::defeatScreen = nullptr;
SecretMenu* UI::secretMenu = nullptr;
engine::TextLabel* UI::console = nullptr;
engine::GameObject* UI::blocker = nullptr;
engine::Image* UI::fader = nullptr;

void UI::SetupLinks() {
    mainMenu = _mainMenu;
    settingsScreen = _settingsScreen;
    inGameUI = _inGameUI;
    pauseScreen = _pauseScreen;
    victoryScreen = _victoryScreen;
    defeatScreen = _defeatScreen;
    secretMenu = _secretMenu;
    console = _console;
    blocker = _blocker;
    fader = _fader;
}

void UI::CloseAllScreen() {
    Deactivate(mainMenu);
    Deactivate(inGameUI);
    // Already a game object, so it needs no Deactivate; unlike the other slots it must be set.
    pauseScreen->SetActive(false);
    Deactivate(victoryScreen);
    Deactivate(defeatScreen);
    Deactivate(secretMenu);
}

void UI::BlockScreen() { blocker->SetActive(true); }

void UI::UnblockScreen() { blocker->SetActive(false); }

void UI::FadeScreen(float time) {
    engine::GameObject& object = fader->gameObject();
    object.SetActive(true);
    // Each fade starts from clear, even over a half-faded screen: a fader at alpha 0.4 drops to 0
    // and then rises to 1.
    fader->color = kClearBlack;
    engine::Tweens& tweens = object.scene().tweens;
    tweens.Cancel(&object);
    tweens.ColorValue(&object, kClearBlack, kOpaqueBlack, time).OnUpdateColor([](engine::Color c) { fader->color = c; });
}

void UI::FadeScreenImmediately() {
    engine::GameObject& object = fader->gameObject();
    object.SetActive(true);
    // A tween left running would overwrite the colour set below on its next update.
    object.scene().tweens.Cancel(&object);
    fader->color = kOpaqueBlack;
}

void UI::UnfadeScreen(float time) {
    engine::GameObject& object = fader->gameObject();
    engine::Tweens& tweens = object.scene().tweens;
    tweens.Cancel(&object);
    // Starts from the current colour, so an unfade that interrupts a fade at alpha 0.4 runs from
    // 0.4 to 0 without a flash of black.
    tweens.ColorValue(&object, fader->color, kClearBlack, time).OnUpdateColor([](engine::Color c) { fader->color = c; });
}

void UI::UnfadeScreenImmediately() {
    engine::GameObject& object = fader->gameObject();
    object.scene().tweens.Cancel(&object);
    fader->color = kClearBlack;
}

void UI::QuitApplication() { scene().Quit(); }

}  // namespace game
