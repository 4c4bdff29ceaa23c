/*
 * Checks what the game makes of its preferences file and loader settings when it starts. Tests
 * that need a particular store write the file into a temporary folder, create an unstarted game on
 * it, adjust the loader or level where needed, call Start, and look at the live fields, the log
 * and what is left on disk. The cases run from a first launch through good values to a file that
 * does not parse, values of the wrong kind and level indices out of range. The order matters:
 * anything that should influence the start has to be in place before Start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Loader.h"
#include "game/flow/SaveLoadManager.h"
#include "game/level/Level.h"
#include "game/level/LevelBuildPattern.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

using game::GameManager;
using game::Loader;
using testing_support::TestGame;

namespace {

// Holds the start back so that a test can still change the loader, the settings or the level; it
// then has to call Start itself.
TestGame::Options Unstarted(std::string dataFolder = {}) {
    TestGame::Options options;
    options.start = false;
    options.dataFolder = std::move(dataFolder);
    return options;
}

// Each of the eight values differs from the default that the first-launch test expects, so a field
// that is not loaded cannot go unnoticed.
constexpr std::string_view kStoredValues =
    "Vibration = 0\nInputSens = 2.5\nLevelIndex = 3\nHighScores = 120\n"
    "Sounds = 0\nMusic = 0\nMusicVolume = 0.25\nSmoothCamera = 1\n";

}  // namespace

TEST(StartUp, FirstLaunchGivesTheDefaults) {
    TestGame game;
    EXPECT_EQ(game.gameManager().state, GameManager::ApplicationState::Menu);
    const game::SoundManager& sound = *game.links().soundManager;
    EXPECT_TRUE(sound.soundsEnabled);
    EXPECT_TRUE(sound.musicEnabled);
    EXPECT_FLOAT_EQ(sound.musicAS->volume(), 1.0f);
    EXPECT_FALSE(game.links().cameraHolder->smoothCamera);
    EXPECT_TRUE(game.settings().vibrationAllowed);
    EXPECT_FLOAT_EQ(game.settings().inputSensitivity, 1.0f);
    EXPECT_EQ(game.gameManager().levelIndex, 0);
    EXPECT_EQ(game.gameManager().highScores, 0);
    // Frame pacing is set during start-up as well and does not come from the store.
    EXPECT_EQ(game.scene().display.targetFrameRate, 60);
    EXPECT_EQ(game.scene().display.vSyncCount, 0);
}

TEST(StartUp, StoredValuesReachTheLiveFields) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    testing_support::WritePreferencesFile(folder, kStoredValues);
    TestGame game(Unstarted(folder));
    game.Start();
    const game::SoundManager& sound = *game.links().soundManager;
    EXPECT_FALSE(sound.soundsEnabled);
    EXPECT_FALSE(sound.musicEnabled);
    EXPECT_FLOAT_EQ(sound.musicAS->volume(), 0.25f);
    EXPECT_FALSE(game.settings().vibrationAllowed);
    EXPECT_FLOAT_EQ(game.settings().inputSensitivity, 2.5f);
    EXPECT_TRUE(game.links().cameraHolder->smoothCamera);
    EXPECT_EQ(game.gameManager().levelIndex, 3);
    EXPECT_EQ(game.gameManager().highScores, 120);
    testing_support::RemoveFolder(folder);
}

TEST(StartUp, WithoutLoadPreferencesTheStoreIsNotRead) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    testing_support::WritePreferencesFile(folder, kStoredValues);
    TestGame game(Unstarted(folder));
    // With the flag off neither stored values nor defaults may be applied. The file says 2.5 and
    // the default is 1, so 0.75 survives only if the setting is left alone.
    game.loader().loadPreferences = false;
    game.settings().inputSensitivity = 0.75f;  // as if authored
    game.Start();
    EXPECT_TRUE(game.settings().vibrationAllowed);
    EXPECT_FLOAT_EQ(game.settings().inputSensitivity, 0.75f);
    EXPECT_EQ(game.gameManager().levelIndex, 0);
    EXPECT_EQ(game.gameManager().highScores, 0);
    // The file was not even read into the store; its values were not merely passed over.
    EXPECT_TRUE(game.scene().preferences.values().empty());
    testing_support::RemoveFolder(folder);
}

TEST(StartUp, QuitBeforeStartUpLeavesTheSavedProgressAlone) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    testing_support::WritePreferencesFile(folder, "LevelIndex = 4\n");
    TestGame game(Unstarted(folder));
    // The live fields still hold their initial values here. Saving them on quit would replace the
    // stored level 4 by 0.
    game.scene().Quit();
    engine::Preferences stored;
    stored.SetFolder(folder);
    stored.Load();
    EXPECT_EQ(stored.FindInt("LevelIndex"), 4);
    // One key went in and one is left, so the quit has not added settings of its own either.
    EXPECT_EQ(stored.values().size(), 1u);
    testing_support::RemoveFolder(folder);
}

TEST(StartUp, DoNothingLeavesTheStateNone) {
    TestGame game(Unstarted());
    game.loader().startType = Loader::StartType::DoNothing;
    game.Start();
    // Gives a delayed start the time to show itself; the state must still be None afterwards.
    game.Frames(30);
    EXPECT_EQ(game.gameManager().state, GameManager::ApplicationState::None);
    EXPECT_FLOAT_EQ(game::UI::fader->color.a, 1);  // the screen stays black
}

TEST(StartUp, StartGameplayStartsALevelAtOnce) {
    TestGame game(Unstarted());
    game.loader().startType = Loader::StartType::StartGameplay;
    game.Start();
    // Start goes straight to Animation, and the usual single frame leads on to Gameplay, just as
    // when a level is started from the menu.
    EXPECT_EQ(game.gameManager().state, GameManager::ApplicationState::Animation);
    game.Frames(1);
    EXPECT_EQ(game.gameManager().state, GameManager::ApplicationState::Gameplay);
}

TEST(StartUp, CorruptPreferencesAreKeptAsideAndDefaultsUsed) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    // The first line is good, yet it does not count: a file that fails to parse is rejected as a
    // whole, so the index becomes 0 and not 4.
    testing_support::WritePreferencesFile(folder, "LevelIndex = 4\nHighScores = [broken\n");
    TestGame game(Unstarted(folder));
    game.Start();
    EXPECT_EQ(game.gameManager().levelIndex, 0);
    EXPECT_EQ(game.gameManager().state, GameManager::ApplicationState::Menu);
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.corrupt-")) ++keptAside;
    EXPECT_EQ(keptAside, 1);
    // The broken file is moved away, not copied, so the folder has no prefs.toml until the next
    // save.
    EXPECT_FALSE(std::filesystem::exists(folder + "/prefs.toml"));
    testing_support::RemoveFolder(folder);
}

TEST(StartUp, StoredValuesOfTheWrongKindReadAsMissingWithOneLineEachAndTheFileKept) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    // The text is valid TOML, nan and inf included, so the file as a whole loads and the values
    // are turned down one by one. Sounds = 2 is of the right kind and simply counts as false.
    const std::string text = "InputSens = nan\nMusicVolume = inf\nSounds = 2\nVibration = \"1\"\n"
                             "LevelIndex = \"7\"\nHighScores = 7.5\n";
    testing_support::WritePreferencesFile(folder, text);
    TestGame game(Unstarted(folder));
    game.Start();
    EXPECT_FLOAT_EQ(game.settings().inputSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(game.links().soundManager->musicAS->volume(), 1.0f);
    EXPECT_FALSE(game.links().soundManager->soundsEnabled);  // only a stored 1 is true
    // An unusable flag reads as false, which is not the first-launch value: with no file at all
    // vibration is allowed.
    EXPECT_FALSE(game.settings().vibrationAllowed);
    EXPECT_EQ(game.gameManager().levelIndex, 0);
    EXPECT_EQ(game.gameManager().highScores, 0);

    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.corrupt-")) kept.push_back(entry.path().string());
    // Five values are turned down, but the file is kept aside once, and the messages below all
    // point to that one copy.
    ASSERT_EQ(kept.size(), 1u) << "one copy of the file as it was";
    std::ifstream in(kept[0]);
    // Compared with the whole text, so the copy must hold the unusable values exactly as they
    // stood.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    const std::string keptNote = "; the file is kept as " + kept[0] + ".";
    for (const std::string line : {"\"InputSens\" is not a finite number; using 1", "\"MusicVolume\" is not a finite number; using 1",
                                   "\"Vibration\" is not a whole number; using false", "\"LevelIndex\" is not a whole number; using 0",
                                   "\"HighScores\" is not a whole number; using 0"})
        EXPECT_EQ(game.log().Count("SaveLoadManager: the stored " + line + keptNote), 1) << line;
    EXPECT_EQ(game.log().Lines().size(), 5u) << "nothing about Sounds = 2, a false as any number but 1 is";
    testing_support::RemoveFolder(folder);
}

TEST(StartUp, StoredLevelIndexBeyondTheLevelsPlaysAsAnIndexPastTheLastWithOneLine) {
    // The two ways of choosing a pattern treat an index past the last differently, so both are
    // tried with the same file.
    for (const char* pattern : {"PreBuiltPatterns", "RandomizedPattern"}) {
        SCOPED_TRACE(pattern);
        const std::string folder = testing_support::MakeTemporaryFolder();
        // This is the largest 32-bit int, so adding 1 to it anywhere on the way to a pattern would
        // overflow.
        testing_support::WritePreferencesFile(folder, "LevelIndex = 2147483647\n");
        TestGame game(Unstarted(folder));
        // Set before Start, because the level behind the menu is built during it. The result of
        // the name lookup is dereferenced unchecked, so the names in the loop must be known ones.
        game.gameManager().level->usedPatternType = *game::Level::UsedBuildPatternFromName(pattern);
        game.Start();
        GameManager& flow = game.gameManager();
        EXPECT_EQ(flow.levelIndex, 2147483647);  // taken as read
        EXPECT_EQ(game.log().Count(fmt::format("SaveLoadManager: the stored \"LevelIndex\" 2147483647 is not one of the "
                                               "levels 0 to {}; it plays as an index past the last.",
                                               flow.buildPatterns.size() - 1)),
                  1);
        // Prebuilt patterns start again from the first one, while a randomized level gets as many
        // zones as it can have.
        if (flow.level->usedPatternType == game::Level::UsedBuildPattern::PreBuiltPatterns)
            EXPECT_EQ(flow.level->buildPattern, flow.buildPatterns.front());
        else
            EXPECT_EQ(flow.level->buildPattern->ZonesForBuild().size(), game::LevelBuildPattern::kMaxZones);
        testing_support::RemoveFolder(folder);
    }
}

TEST(StartUp, NegativeStoredLevelIndexPlaysTheFirstPattern) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    // Kept as -3 in the field but played as the first pattern; a victory from there leads to index
    // 1, as the level-end tests show.
    testing_support::WritePreferencesFile(folder, "LevelIndex = -3\n");
    TestGame game(Unstarted(folder));
    game.Start();
    EXPECT_EQ(game.gameManager().levelIndex, -3);  // taken as read
    EXPECT_EQ(game.gameManager().level->buildPattern, game.gameManager().buildPatterns.front());
    testing_support::RemoveFolder(folder);
}

TEST(StartUp, HapticPopFollowsTheVibrationSettingAtEachCall) {
    TestGame game;
    game::GameSettings& settings = game.settings();
    // The setting is switched between two calls with no frame or restart in between, so it has to
    // be read at the moment of the call.
    settings.vibrationAllowed = false;
    settings.HapticPop();
    EXPECT_TRUE(game.vibrations().empty());
    settings.vibrationAllowed = true;
    settings.HapticPop();
    // A single entry also shows that the call made while vibration was off was dropped, not held
    // back for later.
    EXPECT_EQ(game.vibrations(), (std::vector<std::vector<int>>{{15}}));
}

TEST(StartUp, SetupLinksWithoutALoaderOnlyWarns) {
    // Set up before the scene and the call, so that the warning is caught.
    engine::LogCapture log;
    engine::Scene empty;
    // A scene without a Loader must not bring the program down: the call returns and leaves one
    // warning.
    Loader::SetupLinks(empty);
    EXPECT_EQ(log.Count("WARNING: Loader is not found."), 1);
}
