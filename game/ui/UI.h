// The screen manager: one slot per screen and per full-screen element, reachable from anywhere
// as UI::inGameUI and so on, and the screen-wide operations the game flow drives: close every
// screen, block and unblock input, fade to black and back.
//
// The fader is a black image; only its alpha changes (0 transparent, 1 opaque). Each fade and
// unfade first cancels every tween of the fader's object, so the newest always wins and a fade
// never fights an unfade. It is drawn above everything and never catches a press, so it can stay
// active and transparent while the menus are used.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class MainMenu;
class SettingsScreen;
class SecretMenu;
class InGameUI;
class VictoryScreen;
class DefeatScreen;
class VersionManager;

class UI final : public engine::Component {
public:
    static UI* instance;

    // Seconds of FadeScreen() and UnfadeScreen() without an argument.
    static constexpr float kDefaultFadeTime = 0.333f;

    // Authored references, copied into the class-wide slots by SetupLinks.
    MainMenu* _mainMenu = nullptr;
    SettingsScreen* _settingsScreen = nullptr;
    InGameUI* _inGameUI = nullptr;
    engine::GameObject* _pauseScreen = nullptr;
    VictoryScreen* _victoryScreen = nullptr;
    DefeatScreen* _defeatScreen = nullptr;
    SecretMenu* _secretMenu = nullptr;
    engine::TextLabel* _console = nullptr;
    engine::GameObject* _blocker = nullptr;
    engine::Image* _fader = nullptr;
    VersionManager* versionLabel = nullptr;  // the version label; it has no behaviour

    static MainMenu* mainMenu;
    static SettingsScreen* settingsScreen;
    static InGameUI* inGameUI;
    static engine::GameObject* pauseScreen;
    static VictoryScreen* victoryScreen;
    static DefeatScreen* defeatScreen;
    static SecretMenu* secretMenu;
    static engine::TextLabel* console;
    static engine::GameObject* blocker;
    static engine::Image* fader;

    // Fills the class-wide slots from the references above (start-up, before any other use).
    void SetupLinks();

    // Hides the main menu, the in-game display, the pause screen, the result screens and the
    // debug menu, in that order; the settings screen keeps its state.
    static void CloseAllScreen();
    static void SwitchToLevelsScreen() { CloseAllScreen(); }
    static void BlockScreen();
    static void UnblockScreen();
    // From transparent to opaque black over `time` seconds of game time (>= 0).
    static void FadeScreen(float time);
    static void FadeScreen() { FadeScreen(kDefaultFadeTime); }
    static void FadeScreenImmediately();
    // From the fader's current colour to transparent over `time` seconds; the fader stays active.
    static void UnfadeScreen(float time);
    static void UnfadeScreen() { UnfadeScreen(kDefaultFadeTime); }
    static void UnfadeScreenImmediately();
    void QuitApplication();
};

}  // namespace game
