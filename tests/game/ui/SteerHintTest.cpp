// The first level's "drag to steer" hint: shown until the player first steers, remembered in
// the saved preferences, and absent from every other level.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/SaveLoadManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SteerHint.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

namespace {

using game::GameManager;
using game::SteerHint;
using game::UI;
using testing_support::TestGame;

// Looked up on each call because a test may build a second game; a reference kept from the first
// would point into a destroyed scene.
SteerHint& Hint() { return *UI::inGameUI->steerHint; }
// The hint also counts as hidden when a parent of it is inactive, whatever its own flag says.
bool HintShown() { return Hint().gameObject().activeInHierarchy(); }

// A failed ASSERT returns from this helper alone, not from the calling test, and it needs the
// helper to return void.
void StartLevel(TestGame& game) {
    game.GameSeconds(0.3f);
    game.gameManager().StartGame();
    game.Frames(1);
    ASSERT_EQ(game.gameManager().state, GameManager::ApplicationState::Gameplay);
}

// A finger put down and slid sideways, as a player steers.
void Steer(TestGame& game) {
    game.Press(270, 800);
    game.Frames(1);
    // Ten steps of 8 pixels take the finger from x = 270 to 350 at a constant height. A frame runs
    // after each step, so the game sees a gradual slide and not one jump.
    for (int i = 1; i <= 10; ++i) {
        game.Drag(270 + 8.0f * static_cast<float>(i), 800);
        game.Frames(1);
    }
    game.Release();
    game.Frames(1);
}

void BackToTheMenu(TestGame& game) {
    game.gameManager().SwitchToMainMenuFromGame();
    game.GameSeconds(0.5f);
}

TEST(SteerHint, TheFirstLevelShowsItUntilThePlayerSteersAndNeverAgain) {
    TestGame game;
    StartLevel(game);
    ASSERT_TRUE(HintShown());
    // Driving straight on leaves it up, the hand sweeping.
    const float x0 = Hint().hand->anchoredPosition.x;
    game.GameSeconds(0.4f);
    EXPECT_TRUE(HintShown());
    EXPECT_NE(Hint().hand->anchoredPosition.x, x0);

    Steer(game);
    // Two things are checked: the hint is gone from the screen, and `dismissed` is set, which
    // keeps it away when a level is started again.
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(Hint().dismissed);
    BackToTheMenu(game);
    StartLevel(game);
    EXPECT_FALSE(HintShown());
}

TEST(SteerHint, OnlyTheFirstLevelShowsItAndARunEndedUnsteeredBringsItBack) {
    TestGame game;
    // Level indices start at 0, so 1 is the second level. The index is set before the start, as
    // the level begun there decides whether the hint appears.
    game.gameManager().levelIndex = 1;
    StartLevel(game);
    EXPECT_FALSE(HintShown());
    BackToTheMenu(game);

    game.gameManager().levelIndex = 0;
    StartLevel(game);
    ASSERT_TRUE(HintShown());
    game.gameManager().FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
    game.Frames(2);
    EXPECT_FALSE(HintShown()) << "nothing left to steer after a crash";
    // A crash hides the hint without marking it dismissed, so the next start shows it again.
    EXPECT_FALSE(Hint().dismissed);
    BackToTheMenu(game);
    StartLevel(game);
    EXPECT_TRUE(HintShown());
}

TEST(SteerHint, ItIsSavedAsSteerHintShownAndFilesWithoutTheKeyLoadAsBefore) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    // A file written before the key existed: everything in it loads as it did, and the hint shows.
    testing_support::WritePreferencesFile(folder, "LevelIndex = 0\nHighScores = 55\nVibration = 0\n");
    {
        TestGame::Options options;
        options.dataFolder = folder;
        TestGame game(options);
        EXPECT_FALSE(Hint().dismissed);
        EXPECT_EQ(game.gameManager().highScores, 55);
        EXPECT_FALSE(game.settings().vibrationAllowed);
        StartLevel(game);
        ASSERT_TRUE(HintShown());
        Steer(game);
        game.saveLoadManager().Save();
        // Reads the file independently of the running game. The fallback of -1 tells a missing key
        // from a stored 0.
        engine::Preferences stored;
        stored.SetFolder(folder);
        stored.Load();
        EXPECT_EQ(stored.GetInt(game::SaveLoadManager::kSteerHintShown, -1), 1);
    }
    {
        // A second game on the same folder stands for a restart: the first one is gone, so the
        // dismissal can come only from the file.
        TestGame::Options options;
        options.dataFolder = folder;
        TestGame game(options);
        EXPECT_TRUE(Hint().dismissed);
        StartLevel(game);
        EXPECT_FALSE(HintShown());
    }
    testing_support::RemoveFolder(folder);
}

}  // namespace
