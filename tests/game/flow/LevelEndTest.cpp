/*
 * Checks what happens when a level ends: how the final score is worked out, when it counts as a
 * record, how the level index moves on, and at which moments the progress reaches the file. Tests
 * write scores, multiplier or index straight into GameManager, finish the level, and compare its
 * fields with the preferences file read anew from disk. The flight tests cover the stage before a
 * victory, where the time of the last capture, kept in a static of MultiplierZone, decides when
 * the level is won. Waits are given in game time, which runs slower than real time while the time
 * scale is below 1.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Preferences.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/MultiplierZone.h"
#include "support/TestGame.h"

using game::GameManager;
using State = GameManager::ApplicationState;
using testing_support::TestGame;

namespace {

void StartLevel(TestGame& game) {
    game.gameManager().StartGame();
    game.Frames(1);
    ASSERT_EQ(game.gameManager().state, State::Gameplay);
}

// What the store's file holds now, read as a fresh launch would read it.
engine::Preferences StoredFile(const TestGame& game) {
    // The result of Load is not looked at, because after a defeat the file may not hold the keys
    // and the tests then ask for exactly that.
    engine::Preferences stored;
    stored.SetFolder(game.dataFolder());
    stored.Load();
    return stored;
}

// Runs frames until the flow leaves Gameplay; the game time at which it did.
double RunUntilLevelEnds(TestGame& game, double limitSeconds = 60) {
    // The limit keeps a level that never ends from looping on. When it is reached the state is
    // still Gameplay, so callers have to check the state and not only the returned time.
    const double end = game.scene().time.time + limitSeconds;
    while (game.gameManager().state == State::Gameplay && game.scene().time.time < end) game.Frames(1);
    return game.scene().time.time;
}

}  // namespace

TEST(LevelEnd, FinalScoreIsTheTruncatedSinglePrecisionProduct) {
    struct Case {
        float multiplier;
        int scores, finalScores;
    };
    // The fraction is cut off, not rounded: 2.4 x 17 is 40.8 and gives 40. For 2.6f x 45 the float
    // product stays just under 117 and gives 116; working with an exact 2.6 would give 117.
    const Case cases[] = {
        {2.4f, 17, 40}, {1.6f, 33, 52}, {2.6f, 45, 116},  // 2.6f lies just below 2.6
        {1.0f, 0, 0},   {10.0f, 7, 70}, {1.0f, 23, 23},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::FinalScore(c.multiplier, c.scores), c.finalScores) << c.multiplier << " x " << c.scores;
}

TEST(LevelEnd, VictorySetsARecordOnlyAboveTheBest) {
    struct Case {
        int highScores, scores;
        float multiplier;
        bool record;
        int best;
    };
    // The best is compared with the final score, not with the raw one. So 17 boxes' worth at 2.4
    // becomes 40 and merely equals the stored 40, and 33 at 1.6 becomes 52, still below 100.
    const Case cases[] = {
        {0, 0, 1.0f, false, 0},   // nothing scored is no record
        {40, 17, 2.4f, false, 40},  // equal is no record
        {40, 41, 1.0f, true, 41},
        {100, 33, 1.6f, false, 100},
    };
    for (const Case& c : cases) {
        // A new game for each row, so no record or saved progress carries over from the row
        // before.
        TestGame game;
        StartLevel(game);
        GameManager& flow = game.gameManager();
        flow.highScores = c.highScores;
        flow.scores = c.scores;
        flow.multiplier = c.multiplier;
        flow.FinishWithVictory();
        EXPECT_EQ(flow.state, State::Victory);
        EXPECT_EQ(flow.newRecord, c.record) << c.highScores << " vs " << c.scores;
        EXPECT_EQ(flow.highScores, c.best);
    }
}

TEST(LevelEnd, LevelIndexAdvancesAndWrapsAfterTheLastPattern) {
    TestGame game;
    GameManager& flow = game.gameManager();
    const int patterns = static_cast<int>(flow.buildPatterns.size());
    // The pairs below use patterns - 2 as a valid index, and stepping from 0 to 1 needs a second
    // pattern.
    ASSERT_GE(patterns, 2);
    // With five patterns 3 goes to 4 and 4 goes back to 0. A negative index counts as the first
    // pattern, so -3 moves on to 1. INT_MAX must wrap without 1 being added to it first, as that
    // would overflow.
    for (const auto& [from, to] : {std::pair{0, 1}, {patterns - 2, patterns - 1}, {patterns - 1, 0}, {-3, 1}, {INT_MAX, 0}}) {
        StartLevel(game);
        flow.levelIndex = from;
        flow.FinishWithVictory();
        EXPECT_EQ(flow.levelIndex, to) << from;
    }
}

// The win is saved the moment it is decided, and everything again at the end of the sequence.
TEST(LevelEnd, VictoryIsSavedWhenDecidedAndAtTheEndOfItsSequence) {
    TestGame game;
    StartLevel(game);
    GameManager& flow = game.gameManager();
    flow.scores = 17;
    flow.multiplier = 2.4f;
    flow.FinishWithVictory();
    // No frame has run since FinishWithVictory, so the file must have been written within that
    // call. The values are 2.4 x 17 cut to 40, and index 0 moved on to 1.
    EXPECT_EQ(StoredFile(game).FindInt("HighScores"), 40);
    EXPECT_EQ(StoredFile(game).FindInt("LevelIndex"), 1);
    // Changed after the first save, this setting serves as a marker: it can reach the file only
    // through a later one.
    game::GameSettings::instance->inputSensitivity = 1.5f;
    // The two waits bracket the end of the sequence: nothing new is saved at 4.9 game seconds, and
    // at 5.1 it is.
    game.GameSeconds(4.9f);
    EXPECT_NE(StoredFile(game).FindFloat("InputSens"), 1.5f);
    game.GameSeconds(0.2f);
    const engine::Preferences stored = StoredFile(game);
    EXPECT_EQ(stored.FindFloat("InputSens"), 1.5f);
    EXPECT_EQ(stored.FindInt("HighScores"), 40);
    EXPECT_EQ(stored.FindInt("LevelIndex"), 1);
}

TEST(LevelEnd, QuittingDuringTheVictorySequenceStillSavesTheProgress) {
    TestGame game;
    StartLevel(game);
    game.gameManager().scores = 12;
    game.gameManager().FinishWithVictory();
    // Well before the save at about 5 game seconds, so the progress cannot owe anything to the end
    // of the sequence.
    game.GameSeconds(2);
    game.scene().Quit();
    EXPECT_EQ(StoredFile(game).FindInt("HighScores"), 12);
    EXPECT_EQ(StoredFile(game).FindInt("LevelIndex"), 1);
}

TEST(LevelEnd, StartingAgainDuringTheVictorySequenceKeepsTheWin) {
    TestGame game;
    StartLevel(game);
    game.gameManager().scores = 5;
    game.gameManager().FinishWithVictory();
    game.GameSeconds(2);
    game.gameManager().StartGame();
    // Long enough to pass the point where the interrupted sequence would have saved. By then
    // StartGame has reset the scores, and neither that nor a second advance of the index may show
    // in the file.
    game.GameSeconds(6);
    EXPECT_EQ(StoredFile(game).FindInt("LevelIndex"), 1);
    EXPECT_EQ(StoredFile(game).FindInt("HighScores"), 5);
}

TEST(LevelEnd, DefeatSavesNothingAndOnlyTheFirstCauseCounts) {
    TestGame game;
    StartLevel(game);
    GameManager& flow = game.gameManager();
    // A score above the stored best, so that a defeat which wrongly counted it would show up in
    // highScores.
    flow.scores = 30;
    flow.FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
    EXPECT_EQ(flow.state, State::Defeat);
    flow.FinishWithDefeat(GameManager::DefeatReason::NoneBoxes);
    EXPECT_EQ(flow.state, State::Defeat);
    game.GameSeconds(8);
    EXPECT_EQ(game.log().Count("<color=yellow>Small Shake</color>"), 1);  // one defeat sequence
    EXPECT_EQ(flow.levelIndex, 0);
    EXPECT_EQ(flow.highScores, 0);
    EXPECT_FALSE(StoredFile(game).HasKey("LevelIndex"));
}

TEST(LevelEnd, FlightEndsThreeSecondsAfterTheLastCapture) {
    struct Case {
        const char* what;
        std::vector<float> capturesAfterCrash;  // game seconds
        double victoryAfter;                     // the first check after this many seconds wins
    };
    // Without a capture the flight is won after 6 seconds. A capture replaces that wait by 3
    // seconds from itself, which can also be sooner: one at 2 s wins after 5. In the last row 4.5
    // comes before 2 + 3 and 7 before 4.5 + 3, so the end moves to 7 + 3 = 10.
    const Case cases[] = {
        {"no capture", {}, 6},
        {"one capture at 2 s", {2}, 5},
        {"captures keep postponing", {2, 4.5f, 7}, 10},
    };
    for (const Case& c : cases) {
        TestGame game;
        StartLevel(game);
        GameManager& flow = game.gameManager();
        const double crash = game.scene().time.time;
        flow.SwitchToBoxFlyingStage();
        EXPECT_EQ(flow.gameplayStage, GameManager::GameplayStage::FlyingBoxes);
        for (float at : c.capturesAfterCrash) {
            while (game.scene().time.time < crash + at) game.Frames(1);
            // Each capture has to fall before the win it postpones; otherwise the rest of the row
            // would test nothing.
            ASSERT_EQ(flow.state, State::Gameplay) << c.what;
            game::MultiplierZone::lastCheckTime = static_cast<float>(game.scene().time.time);  // as a capture does
        }
        const double victory = RunUntilLevelEnds(game) - crash;
        EXPECT_EQ(flow.state, State::Victory) << c.what;
        // The victory is found by a periodic check, so it falls in a window: without captures
        // after 6 and by 6.27 seconds.
        EXPECT_GT(victory, c.victoryAfter) << c.what;
        EXPECT_LE(victory, c.victoryAfter + 0.25 + 0.02) << c.what;  // the next quarter-second check
    }
}

TEST(LevelEnd, FinalCollisionSlowsTimeThenRisesBackToOne) {
    TestGame game;
    StartLevel(game);
    game.gameManager().SwitchToBoxFlyingStage();
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 0.1f);
    game.Frames(1);
    EXPECT_NEAR(game.scene().time.timeScale, 0.5f, 0.01f);  // the rise starts from 0.5 at once
    // The rise is even over three game seconds: half way, at 1.5, it stands at 0.5 + 0.25 = 0.75.
    // The next wait goes to 3.1, just past the end and still well inside the 6 seconds of flight.
    game.GameSeconds(1.5f);
    EXPECT_NEAR(game.scene().time.timeScale, 0.75f, 0.02f);
    game.GameSeconds(1.6f);
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 1.0f);
}
