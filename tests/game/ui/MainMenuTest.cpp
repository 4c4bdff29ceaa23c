// The main menu and the pause controls, driven by taps and keys like a player.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

namespace {

using game::GameManager;
using game::UI;
using testing_support::TestGame;
using State = GameManager::ApplicationState;

struct MenuGame {
    TestGame game;
    // Half a second is enough for the menu's opening fade, so taps meet a settled screen.
    MenuGame() { game.GameSeconds(0.5f); }

    // A tap at a fraction of the window, as a finger would make it.
    void Tap(float fx, float fy) {
        // Fractions are scaled to the window's pixels, so the same tap fits any size; y counts
        // down from the top edge. The press gets a frame of its own before the release, and two
        // more frames let the result take effect.
        const engine::Display& d = game.scene().display;
        game.Press(fx * static_cast<float>(d.width), fy * static_cast<float>(d.height));
        game.Frames(1);
        game.Release();
        game.Frames(2);
    }
    // A tap on the centre of a named element below the canvas.
    void TapOn(engine::GameObject& element) {
        // The element needs a RectTransform. Its rectangle is in the same pixels as a press: one
        // that starts at x = 100 and is 40 wide is tapped at 120.
        const engine::Rect r = element.GetComponent<engine::RectTransform>()->PixelRect();
        game.Press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        game.Frames(1);
        game.Release();
        game.Frames(2);
    }
    // The name has to exist below the main menu, because the result is dereferenced directly.
    engine::GameObject& MenuChild(const char* name) { return *UI::mainMenu->gameObject().FindChild(name); }
};

TEST(MainMenu, ATapAnywhereOnTheLowerTwoThirdsStartsTheLevel) {
    const struct {
        // Samples of the area's borders as well as its middle: 0.36 lies just below the upper
        // third, which ends at 0.333, and the others come close to the left, right and bottom
        // edges.
        float x, y;
    } starts[] = {{0.5f, 0.5f}, {0.05f, 0.36f}, {0.95f, 0.97f}, {0.5f, 0.8f}};
    for (const auto& at : starts) {
        // A new game for each point, as the tap before has already left the menu.
        MenuGame g;
        g.Tap(at.x, at.y);
        EXPECT_EQ(g.game.gameManager().state, State::Gameplay) << at.x << ", " << at.y;
        EXPECT_TRUE(UI::inGameUI != nullptr && UI::blocker->activeSelf());
    }
}

TEST(MainMenu, TheTopThirdAndItsButtonsDoNotStartTheLevel) {
    MenuGame g;
    // Proves that the tap really hit the button. The state check alone would also pass for a tap
    // that landed on nothing.
    int settingsClicks = 0;
    g.MenuChild("SettingsButton").GetComponent<engine::Button>()->onClick.AddListener([&] { ++settingsClicks; });
    g.TapOn(g.MenuChild("SettingsButton"));
    g.TapOn(g.MenuChild("SecretMenuButton"));
    g.Tap(0.5f, 0.2f);
    EXPECT_EQ(settingsClicks, 1);
    EXPECT_EQ(g.game.gameManager().state, State::Menu);
}

TEST(MainMenu, TheSettingsButtonHidesWhileTheSettingsCardIsUp) {
    MenuGame g;
    engine::GameObject& button = g.MenuChild("SettingsButton");
    g.TapOn(button);
    engine::GameObject& settings = UI::settingsScreen->gameObject();
    // Without the card there is no close button to tap, so the test ends here if it did not open.
    ASSERT_TRUE(settings.activeSelf());
    EXPECT_FALSE(button.activeSelf());
    g.TapOn(*settings.FindChild("Card")->FindChild("CloseButton"));
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_TRUE(button.activeSelf());
}

TEST(MainMenu, TheBestScoreLineIsHiddenUntilThereIsOne) {
    MenuGame g;
    // Zero and negative scores both count as having none, and a million is written without
    // separators. One game serves all cases in turn, so the line must also come back after having
    // been hidden.
    const struct {
        int best;
        const char* text;  // nullptr: hidden
    } cases[] = {{0, nullptr}, {-3, nullptr}, {1234, "HIGH SCORES: 1234"}, {1000000, "HIGH SCORES: 1000000"}};
    for (const auto& c : cases) {
        g.game.gameManager().highScores = c.best;
        UI::mainMenu->Initialize();
        const engine::TextLabel& label = *UI::mainMenu->highScoresLabel;
        EXPECT_EQ(label.gameObject().activeSelf(), c.text != nullptr) << c.best;
        if (c.text) {
            EXPECT_EQ(label.text, c.text);
        }
    }
}

TEST(PauseScreen, EscapeAndThePauseControlPauseAndTheScreenResumesOrLeaves) {
    MenuGame g;
    g.Tap(0.5f, 0.6f);
    ASSERT_EQ(g.game.gameManager().state, State::Gameplay);
    engine::Scene& scene = g.game.scene();

    // The key is held for one frame and then let go, so that the second Escape is a new press and
    // not the first one still held.
    scene.input.PressKey(engine::Key::Escape);
    g.game.Frames(1);
    scene.input.ReleaseKey(engine::Key::Escape);
    EXPECT_EQ(scene.time.timeScale, 0);
    EXPECT_TRUE(UI::pauseScreen->activeSelf());
    scene.input.PressKey(engine::Key::Escape);
    g.game.Frames(1);
    scene.input.ReleaseKey(engine::Key::Escape);
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_FALSE(UI::pauseScreen->activeSelf());

    g.TapOn(*UI::inGameUI->gameObject().FindChild("PauseButton"));
    ASSERT_TRUE(UI::pauseScreen->activeSelf()) << "the pause control answers over the blocker";
    // Kept for both visits to the pause screen, the one that resumes and the one that leaves.
    engine::GameObject& panel = *UI::pauseScreen->FindChild("Panel");
    // Time stands still here, and the tap works because it advances by frames and not by game
    // time.
    g.TapOn(*panel.FindChild("ResumeButton"));
    EXPECT_EQ(scene.time.timeScale, 1);

    // Paused a second time, since the menu button can only be reached from the pause screen.
    g.TapOn(*UI::inGameUI->gameObject().FindChild("PauseButton"));
    g.TapOn(*panel.FindChild("MenuButton"));
    // The return to the menu is not expected at once, so some game time passes before the state is
    // read.
    g.game.GameSeconds(0.3f);
    EXPECT_EQ(g.game.gameManager().state, State::Menu);
    EXPECT_TRUE(UI::mainMenu->gameObject().activeSelf());
}

TEST(PauseScreen, EscapeDoesNothingOnTheMenu) {
    MenuGame g;
    g.game.scene().input.PressKey(engine::Key::Escape);
    g.game.Frames(1);
    // Checked apart from the screen, because a menu with its time stopped could look the same.
    EXPECT_EQ(g.game.scene().time.timeScale, 1);
    EXPECT_FALSE(UI::pauseScreen->activeSelf());
}

}  // namespace
