// The screen manager in the authored scene: fades and their cancel rules, closing screens.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UI.h"
#include "game/ui/SettingsScreen.h"
#include "support/TestGame.h"

namespace {

using game::UI;
using testing_support::TestGame;

// 0 is a clear screen and 1 a fully dark one.
float FaderAlpha() { return UI::fader->color.a; }

struct MenuGame {
    TestGame game;
    MenuGame() { game.GameSeconds(0.5f); }  // the menu has faded in
};

TEST(UI, AFadeStartedDuringAnUnfadeJumpsToClearAndDarkensOverItsOwnTime) {
    MenuGame g;
    // Starts from full darkness, so half of a one-second unfade brings the alpha to 0.5.
    UI::FadeScreenImmediately();
    UI::UnfadeScreen(1);
    g.game.GameSeconds(0.5f);
    ASSERT_NEAR(FaderAlpha(), 0.5f, 0.05f);

    UI::FadeScreen(1);
    EXPECT_EQ(FaderAlpha(), 0) << "the fade starts from transparent at once";
    g.game.GameSeconds(0.5f);
    EXPECT_NEAR(FaderAlpha(), 0.5f, 0.05f) << "no unfade is left to pull it back";
    // Together with the 0.5 s above this makes 1.05 s, a little past the fade's length, so the
    // colour can be compared exactly.
    g.game.GameSeconds(0.55f);
    EXPECT_EQ(UI::fader->color, engine::Color(0, 0, 0, 1));
}

TEST(UI, AnUnfadeStartedDuringAFadeBrightensFromTheAlphaReached) {
    MenuGame g;
    UI::FadeScreen(1);
    g.game.GameSeconds(0.4f);
    const float reached = FaderAlpha();
    ASSERT_NEAR(reached, 0.4f, 0.05f);

    UI::UnfadeScreen(1);
    // Unlike a fade, which restarts from 0, an unfade goes on from where the screen is. From about
    // 0.4, half its time leads to about 0.2.
    EXPECT_EQ(FaderAlpha(), reached);
    g.game.GameSeconds(0.5f);
    EXPECT_NEAR(FaderAlpha(), reached * 0.5f, 0.05f);
    g.game.GameSeconds(0.55f);
    EXPECT_EQ(UI::fader->color, engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(UI::fader->gameObject().activeSelf()) << "a finished unfade leaves the fader active";
}

TEST(UI, ImmediateFadesCancelRunningOnes) {
    MenuGame g;
    UI::UnfadeScreen(1);
    UI::FadeScreenImmediately();
    g.game.GameSeconds(0.3f);
    // Had the one-second unfade kept running, the alpha would be near 0.7 by now. In the same way,
    // a surviving fade would show about 0.3 in the check below.
    EXPECT_EQ(FaderAlpha(), 1);
    UI::FadeScreen(1);
    UI::UnfadeScreenImmediately();
    g.game.GameSeconds(0.3f);
    EXPECT_EQ(FaderAlpha(), 0);
}

TEST(UI, CloseAllScreenLeavesTheSettingsScreenOpen) {
    MenuGame g;
    engine::GameObject& settingsObject = UI::settingsScreen->gameObject();
    // The screens are opened by hand, so each closed one below was closed by the call, and the
    // settings screen is open beforehand for the last check to mean anything.
    settingsObject.SetActive(true);
    UI::inGameUI->gameObject().SetActive(true);
    UI::pauseScreen->SetActive(true);
    ASSERT_TRUE(UI::mainMenu->gameObject().activeSelf());

    UI::CloseAllScreen();
    EXPECT_FALSE(UI::mainMenu->gameObject().activeSelf());
    EXPECT_FALSE(UI::inGameUI->gameObject().activeSelf());
    EXPECT_FALSE(UI::pauseScreen->activeSelf());
    EXPECT_TRUE(settingsObject.activeSelf());
}

}  // namespace
