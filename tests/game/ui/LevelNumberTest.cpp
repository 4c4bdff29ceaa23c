// Where the player reads which level they are on: the main menu, the in-game display while the
// level runs, and the sum under the counted score of a won level.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/LevelNumber.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

namespace {

using game::GameManager;
using game::UI;
using testing_support::TestGame;

void StartLevel(TestGame& game) {
    game.gameManager().StartGame();
    game.Frames(1);
    ASSERT_EQ(game.gameManager().state, GameManager::ApplicationState::Gameplay);
}

TEST(LevelNumber, CountsTheStoredIndexFromOne) {
    const struct {
        std::int32_t index;
        const char* text;
    } cases[] = {
        {0, "LEVEL 1"},
        {4, "LEVEL 5"},
        {-7, "LEVEL 1"},  // a negative index plays the first level
        {std::numeric_limits<std::int32_t>::max(), "LEVEL 2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::LevelNumberText(c.index), c.text) << c.index;
}

TEST(LevelNumber, TheMenuAndTheRunningLevelShowTheLevelATapStarts) {
    TestGame game;
    game.GameSeconds(0.3f);
    EXPECT_EQ(UI::mainMenu->levelLabel->text, "LEVEL 1");
    EXPECT_TRUE(UI::mainMenu->levelLabel->gameObject().activeInHierarchy());

    game.gameManager().levelIndex = 3;
    UI::mainMenu->Initialize();
    EXPECT_EQ(UI::mainMenu->levelLabel->text, "LEVEL 4");
    StartLevel(game);
    EXPECT_EQ(UI::inGameUI->levelLabel->text, "LEVEL 4");
    EXPECT_TRUE(UI::inGameUI->levelLabel->gameObject().activeInHierarchy());
}

TEST(LevelNumber, AWonLevelShowsItsNumberAndItsSumWithTheCountUp) {
    TestGame game;
    game.GameSeconds(0.3f);
    GameManager& flow = game.gameManager();
    flow.levelIndex = 2;
    StartLevel(game);
    game::InGameUI& display = *UI::inGameUI;
    EXPECT_FALSE(display.resultSum->activeInHierarchy());

    // As after the final obstacle: the truck has stopped, so no box changes the score any more.
    flow.player->state = game::Player::State::Done;
    flow.player->rb->SetVelocity(engine::Vec3(0));
    flow.scores = 17;
    flow.multiplier = 2.4f;
    flow.FinishWithVictory();
    ASSERT_NE(flow.levelIndex, 2) << "the win moves the level on before its result shows";
    // The multiplier headline comes after 1 s, the count-up and the sum after 2 s.
    game.GameSeconds(1.9f);
    EXPECT_FALSE(display.resultSum->activeInHierarchy());
    game.GameSeconds(0.2f);
    ASSERT_TRUE(display.resultSum->activeInHierarchy());
    EXPECT_EQ(display.resultLevelLabel->text, "LEVEL 3 COMPLETE");
    EXPECT_EQ(display.resultSumLabel->text, "17 \u00D7 2.4 = 40");
    EXPECT_EQ(display.levelLabel->text, "LEVEL 3");

    // The next level starts clean.
    flow.SwitchToMainMenuAfterGame();
    game.GameSeconds(0.5f);
    StartLevel(game);
    EXPECT_FALSE(display.resultSum->activeInHierarchy());
    EXPECT_EQ(display.levelLabel->text, game::LevelNumberText(flow.levelIndex));
}

}  // namespace
