/*
 * Drives a complete game through TestGame and checks how it moves between menu, starting
 * animation, gameplay, defeat and back to the menu. A test calls a GameManager method, lets
 * simulated time pass with Frames, Seconds or GameSeconds, and then reads the outcome from the
 * manager, the truck, the level and the shared UI pointers. The passing of time matters, because
 * several transitions are complete only a frame later or once a fade has run. Two tests go further
 * out, to the box pool and to the preferences file on disk.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraHolder.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveLoadManager.h"
#include "game/level/Box.h"
#include "game/level/Level.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

using game::GameManager;
using State = GameManager::ApplicationState;
using testing_support::TestGame;

namespace {

// Opacity of the black layer over the screen: 1 hides the game completely, 0 leaves it clear.
float FaderAlpha() { return game::UI::fader->color.a; }

// StartGame alone gets no further than State::Animation, so one frame has to run before the level
// is in play. The assertion ends this helper and not the calling test, which then runs on with the
// failure recorded.
void StartLevel(TestGame& game) {
    game.gameManager().StartGame();
    game.Frames(1);
    ASSERT_EQ(game.gameManager().state, State::Gameplay);
}

}  // namespace

TEST(GameFlow, MainMenuPreparesTheLevelBehindItAndFadesIn) {
    // With start off the test calls Start itself and can look at the fader before any frame has
    // moved the fade along.
    TestGame::Options unstarted;
    unstarted.start = false;
    TestGame game(unstarted);
    game.Start();
    EXPECT_GT(FaderAlpha(), 0.8f);  // black at once, the fade-in has just begun
    EXPECT_TRUE(game::UI::mainMenu->gameObject().activeInHierarchy());
    // The whole fade-in fits into 0.15 game seconds, so the alpha is exactly 0 from here on.
    game.GameSeconds(0.15f);
    EXPECT_FLOAT_EQ(FaderAlpha(), 0);
    GameManager& flow = game.gameManager();
    game::Player& truck = *game.links().player;
    EXPECT_EQ(flow.state, State::Menu);
    EXPECT_EQ(truck.state, game::Player::State::Stand);
    EXPECT_NE(flow.level->lastColor, nullptr);
    // The same 75 that the driving test below expects ahead of the truck; here it must be there
    // before a level has been started.
    EXPECT_GE(flow.level->lastBuiltZ, 75);
    EXPECT_FALSE(flow.level->boxes.empty());
    // The rig rides under the truck's rotator, waiting for play.
    game::CameraHolder& rig = *game::CameraHolder::instance;
    EXPECT_EQ(rig.state, game::CameraHolder::State::None);
    EXPECT_EQ(rig.transform().parent(), truck.camRotator);
    EXPECT_EQ(rig.target, &truck.transform());
}

TEST(GameFlow, StartingALevelTakesExactlyOneFrameOfAnimation) {
    TestGame game;
    GameManager& flow = game.gameManager();
    game::Player& truck = *game.links().player;
    // Leftovers of an earlier level are planted first. On a fresh game the reset checks below
    // would pass even if StartGame reset nothing.
    flow.scores = 9;
    flow.multiplier = 3;
    flow.newRecord = true;
    flow.finalScores = 12;
    flow.StartGame();
    // Between StartGame and the next frame neither the menu nor the in-game UI is shown and the
    // truck still stands. Code that runs in this gap must not assume that play has begun.
    EXPECT_EQ(flow.state, State::Animation);
    EXPECT_FALSE(game::UI::mainMenu->gameObject().activeInHierarchy());
    EXPECT_FALSE(game::UI::inGameUI->gameObject().activeInHierarchy());
    EXPECT_EQ(flow.scores, 0);
    EXPECT_FLOAT_EQ(flow.multiplier, 1);
    EXPECT_FALSE(flow.newRecord);
    EXPECT_EQ(flow.finalScores, 12);  // only a victory changes it
    EXPECT_EQ(truck.state, game::Player::State::Stand);
    game.Frames(1);
    EXPECT_EQ(flow.state, State::Gameplay);
    EXPECT_EQ(flow.gameplayStage, GameManager::GameplayStage::GoingAlongRoad);
    EXPECT_EQ(truck.state, game::Player::State::Moving);
    EXPECT_TRUE(game::UI::inGameUI->gameObject().activeInHierarchy());
}

TEST(GameFlow, RoadIsBuiltAheadWhileDriving) {
    TestGame game;
    StartLevel(game);
    const game::Level& level = *game.gameManager().level;
    // Taken before driving, so that the growth can be told from the stretch already built behind
    // the menu.
    const float builtAtStart = level.lastBuiltZ;
    game.Seconds(6);
    const float truckZ = game.links().player->transform().position().z;
    // Without real progress the checks below would prove little, as the road built at the start
    // would still be long enough.
    ASSERT_GT(truckZ, 10.0f) << "the truck should have driven on";
    EXPECT_GT(level.lastBuiltZ, builtAtStart);
    // At most what the truck drove since the last quarter-second check is still to be built.
    const float sinceLastCheck = game.links().player->speed * (0.25f + TestGame::kFrame);
    // The check for new road falls on a frame, so it can come up to one frame after its quarter
    // second; hence kFrame in the slack. At a speed of 8, for example, the truck covers 2 in that
    // quarter second, and the road must reach at least 73 ahead, less one frame's drive.
    EXPECT_GE(level.lastBuiltZ, truckZ + 75 - sinceLastCheck);
}

TEST(GameFlow, PauseStopsTimeWithoutLeavingGameplay) {
    TestGame game;
    StartLevel(game);
    GameManager& flow = game.gameManager();
    flow.PauseGame();
    const float z = game.links().player->transform().position().z;
    game.Seconds(1);
    // A pause is no state of its own: the flow stays in Gameplay and the time scale of 0 holds the
    // truck. Code that asks whether the game is running has to look at paused() or the time scale
    // as well as the state.
    EXPECT_EQ(flow.state, State::Gameplay);
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 0);
    EXPECT_FLOAT_EQ(game.links().player->transform().position().z, z);
    flow.ResumeGame();
    game.Seconds(0.2f);
    EXPECT_GT(game.links().player->transform().position().z, z);
}

TEST(GameFlow, GoingToTheBackgroundPausesALevelInPlayUntilThePlayerResumes) {
    TestGame game;
    GameManager& flow = game.gameManager();
    // Tried on the menu first: going to the background must raise the pause screen only when a
    // level is in play.
    game.scene().GoToBackground();
    game.Frames(1);
    EXPECT_FALSE(game::UI::pauseScreen->activeSelf()) << "nothing to pause on the main menu";
    EXPECT_FALSE(game.scene().display.keepAwake);

    StartLevel(game);
    // The display flag gets a frame to follow the flow, here and again after the resume.
    game.Frames(1);
    EXPECT_TRUE(game.scene().display.keepAwake) << "a level being driven keeps the screen on";
    game.scene().GoToBackground();
    // The pause takes hold inside GoToBackground itself; no frame runs before this check.
    EXPECT_TRUE(flow.paused());
    const float z = game.links().player->transform().position().z;
    game.Seconds(1);  // back in the foreground: still paused, and the screen may sleep
    EXPECT_TRUE(flow.paused());
    EXPECT_FALSE(game.scene().display.keepAwake);
    EXPECT_FLOAT_EQ(game.links().player->transform().position().z, z);
    game.scene().GoToBackground();  // a second time changes nothing
    EXPECT_TRUE(flow.paused());
    flow.ResumeGame();
    game.Frames(1);
    EXPECT_TRUE(game.scene().display.keepAwake);
    game.Seconds(0.2f);
    EXPECT_GT(game.links().player->transform().position().z, z);
}

TEST(GameFlow, LeavingAPausedLevelRunsTimeAtOnceAndRebuildsAfterTheFade) {
    TestGame game;
    StartLevel(game);
    GameManager& flow = game.gameManager();
    game.Seconds(0.5f);
    flow.PauseGame();
    EXPECT_TRUE(game::UI::pauseScreen->activeInHierarchy());
    flow.SwitchToMainMenuFromGame();
    EXPECT_FALSE(game::UI::pauseScreen->activeInHierarchy());
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 1);
    // Read after the switch, so any later gain in z comes from driving during the fade and not
    // from before the pause.
    const float z = game.links().player->transform().position().z;
    game.GameSeconds(0.1f);
    EXPECT_EQ(flow.state, State::Gameplay);
    EXPECT_GT(game.links().player->transform().position().z, z);  // it keeps driving meanwhile
    EXPECT_GT(FaderAlpha(), 0.5f);
    // At 0.1 game seconds the level is still live under a half-dark screen; by 0.2 the flow has
    // reached the menu and the truck has been put back to Stand. The rebuild thus happens where
    // the player cannot see it.
    game.GameSeconds(0.1f);
    EXPECT_EQ(flow.state, State::Menu);
    EXPECT_EQ(game.links().player->state, game::Player::State::Stand);
}

TEST(GameFlow, ReturningAfterAFinishedLevelWaitsForItsFade) {
    TestGame game;
    StartLevel(game);
    GameManager& flow = game.gameManager();
    flow.FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
    game.GameSeconds(2);
    game::UI::UnblockScreen();  // the level and the defeat have blocked it already
    flow.SwitchToMainMenuAfterGame();
    // The screen was unblocked just above, so an active blocker here can only come from the
    // switch.
    EXPECT_TRUE(game::UI::blocker->activeInHierarchy());
    // This fade is slower than the one out of a running level: the state is still Defeat at 0.3
    // game seconds and Menu at 0.35, while leaving a paused level is done by 0.2.
    game.GameSeconds(0.3f);
    EXPECT_EQ(flow.state, State::Defeat);
    EXPECT_GT(FaderAlpha(), 0.85f);
    game.GameSeconds(0.05f);
    EXPECT_EQ(flow.state, State::Menu);
}

TEST(GameFlow, EachReturnDrawsAStartColourTheLevelIsBuiltIn) {
    TestGame game;
    GameManager& flow = game.gameManager();
    // Colours are compared by address, here and in the loop: the truck and the boxes must point at
    // the same GameColor object, not at equal copies.
    std::set<const game::GameColor*> seen;
    // Repeated because a single draw may well repeat the last colour. If three colours were
    // equally likely, twelve equal draws would happen about once in 177147 runs, so the check for
    // two different ones is practically stable.
    for (int i = 0; i < 12; ++i) {
        flow.SwitchToMainMenu();
        const game::GameColor* truckColor = game.links().player->gameColor;
        ASSERT_FALSE(flow.level->boxes.empty());
        EXPECT_EQ(flow.level->boxes.front()->gameColor, truckColor);  // the opening row
        seen.insert(truckColor);
    }
    EXPECT_GE(seen.size(), 2u);
}

TEST(GameFlow, DefeatStopsTheTruck) {
    TestGame game;
    StartLevel(game);
    game.Seconds(0.5f);
    game.gameManager().FinishWithDefeat(GameManager::DefeatReason::NoneBoxes);
    game.Frames(1);
    EXPECT_EQ(game.links().player->state, game::Player::State::Done);
    // The logged line stands for the shake that goes with a defeat, and a count of 1 shows that it
    // was not triggered twice.
    EXPECT_EQ(game.log().Count("<color=yellow>Small Shake</color>"), 1);
}

TEST(GameFlow, CreateBoxTakesFromTheOnePoolWhateverTheSize) {
    TestGame game;
    // Counted once the level behind the menu is built, so the boxes of its rows are already out of
    // the pool and do not disturb the difference.
    const int available = game.scene().pool.AvailableCount("Box");
    for (game::BoxSizeType size : {game::BoxSizeType::Normal, game::BoxSizeType::Big, game::BoxSizeType::Huge}) {
        game::Box* box = game.gameManager().CreateBox(size);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->gameObject().activeInHierarchy());
    }
    // One box for each of the three sizes, all drawn from the pool named Box; a size with a pool
    // of its own would leave this difference smaller than 3.
    EXPECT_EQ(game.scene().pool.AvailableCount("Box"), available - 3);
}

TEST(GameFlow, DebugResetDeletesOnlyTheOldRecordAndSavesTheRest) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    // GameData is the old record that the reset removes. The two numbers are loaded at start-up
    // and have to come through the reset unchanged.
    testing_support::WritePreferencesFile(folder, "GameData = \"{}\"\nLevelIndex = 2\nHighScores = 50\n");
    TestGame::Options options;
    options.dataFolder = folder;
    TestGame game(options);
    game.gameManager().Debug_ResetAll();
    // A second store reads the file from disk, so the checks see what was really written and not
    // what the game holds in memory.
    engine::Preferences stored;
    stored.SetFolder(folder);
    stored.Load();
    EXPECT_FALSE(stored.HasKey("GameData"));
    EXPECT_EQ(stored.FindInt("LevelIndex"), 2);
    EXPECT_EQ(stored.FindInt("HighScores"), 50);
    // InputSens was not in the file above. Its presence shows that the reset wrote the current
    // settings too, and did not just strike out one key.
    EXPECT_TRUE(stored.HasKey("InputSens"));
    testing_support::RemoveFolder(folder);
}
