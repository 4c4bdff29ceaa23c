// How the screens come and go as the player sees them: closing every screen (the debug menu
// too), the pop-in of a panel that overshoots before it settles while its backdrop darkens
// evenly, the disappear that ends with the display gone, and the count-up that never shows a
// point before it is reached.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/ui/DefeatScreen.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SecretMenu.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/UI.h"
#include "game/ui/VictoryScreen.h"
#include "support/TestGame.h"

using game::UI;
using testing_support::TestGame;

TEST(ScreenMotion, CloseAllScreenClosesEveryScreenButTheSettings) {
    TestGame game;
    const struct {
        const char* name;
        engine::GameObject* object;
    } screens[] = {
        {"main menu", &UI::mainMenu->gameObject()},      {"in-game display", &UI::inGameUI->gameObject()},
        {"pause screen", UI::pauseScreen},               {"victory screen", &UI::victoryScreen->gameObject()},
        {"defeat screen", &UI::defeatScreen->gameObject()}, {"debug menu", &UI::secretMenu->gameObject()},
    };
    for (const auto& s : screens) s.object->SetActive(true);
    UI::settingsScreen->gameObject().SetActive(true);
    UI::CloseAllScreen();
    for (const auto& s : screens) EXPECT_FALSE(s.object->activeSelf()) << s.name;
    EXPECT_TRUE(UI::settingsScreen->gameObject().activeSelf());
}

// Both screens with a pop-in: the panels swell past full size before settling on it (an
// ease-out-back), the backdrops reach half alpha evenly, all over the authored time.
TEST(ScreenMotion, APopInOvershootsItsPanelsAndDarkensTheBackdropsEvenly) {
    struct Screen {
        const char* name;
        engine::GameObject* object;
        float (*appear)();
        std::vector<engine::Image*> backdrops;
        std::vector<engine::RectTransform*> panels;
    };
    TestGame game;
    game.GameSeconds(0.3f);  // the menu's own fade is over
    const Screen screens[] = {
        {"in-game display", &UI::inGameUI->gameObject(), [] { return UI::inGameUI->AppearUI(); },
         UI::inGameUI->blackBGs, UI::inGameUI->RTs},
        {"defeat screen", &UI::defeatScreen->gameObject(), [] { return UI::defeatScreen->AppearUI(); },
         UI::defeatScreen->blackBGs, UI::defeatScreen->RTs},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(s.panels.empty());
        s.object->SetActive(true);
        for (engine::RectTransform* panel : s.panels) panel->gameObject().SetActive(true);
        const float seconds = s.appear();
        const int frames = static_cast<int>(seconds / TestGame::kFrame + 0.5f);
        ASSERT_GE(frames, 6);
        EXPECT_EQ(s.panels.front()->transform().localScale().x, 0);

        float largest = 0;
        for (int frame = 1; frame <= frames + 1; ++frame) {
            game.Frames(1);
            largest = std::max(largest, s.panels.front()->transform().localScale().x);
            if (frame == frames / 2) {
                for (const engine::Image* backdrop : s.backdrops)
                    EXPECT_NEAR(backdrop->color.a, 0.5f * static_cast<float>(frame) / static_cast<float>(frames), 0.02f);
            }
        }
        EXPECT_GT(largest, 1.02f) << "the panel overshoots";
        for (const engine::RectTransform* panel : s.panels) EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
        for (const engine::Image* backdrop : s.backdrops) EXPECT_FLOAT_EQ(backdrop->color.a, 0.5f);
    }
}

TEST(ScreenMotion, TheDisappearShrinksThePanelsAndThenTheDisplayIsGone) {
    TestGame game;
    game.GameSeconds(0.3f);
    game::InGameUI& display = *UI::inGameUI;
    display.gameObject().SetActive(true);
    display.resultPanel->gameObject().SetActive(true);
    display.resultPanel->transform().SetLocalScale(engine::Vec3(1));
    const float seconds = display.DisappearUI();
    game.GameSeconds(seconds * 0.5f);
    EXPECT_TRUE(display.gameObject().activeSelf()) << "still shrinking";
    EXPECT_LT(display.resultPanel->transform().localScale().x, 1);
    game.GameSeconds(seconds * 0.5f + 2 * TestGame::kFrame);
    EXPECT_FALSE(display.gameObject().activeSelf());
    EXPECT_EQ(display.resultPanel->transform().localScale().x, 0);
}

// Counting from 0 to 1 over 3 s shows 0 until the very end: the count is truncated, so a point
// is never shown before the tween has reached it.
TEST(ScreenMotion, TheCountUpShowsOnlyPointsAlreadyReached) {
    TestGame game;
    game::GameManager& flow = game.gameManager();
    game::InGameUI& display = *UI::inGameUI;
    display.gameObject().SetActive(true);
    flow.scores = 0;
    flow.finalScores = 1;
    display.AnimateMultiplierCounting();
    while (game.scene().time.time < 2.9) {
        game.Frames(1);
        ASSERT_EQ(display.scoresLabel->text, "0") << "at " << game.scene().time.time << " s";
    }
    game.GameSeconds(0.2f);
    EXPECT_EQ(display.scoresLabel->text, "1");
}
