// The real program, spawned as a player's device would start it: saved progress across two
// launches, and the exit status of a scene file that does not load.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Preferences.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

// POSIX leaves the declaration of environ to the program; it is passed on so that the child
// inherits this test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program beside this test's build folder (build/tests/.. or build-asan/tests/..).
std::string ProgramPath() { return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "huehauler").string(); }

// A status of -1 means that the program could not be started at all, as no exit status is
// negative.
struct ProgramRun {
    int status = -1;
    std::string errors;  // what it wrote to stderr
};

// Starts the program, waits until it has ended, and only then reads its stderr back from a file.
// The scratch folder must already exist.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& scratchFolder) {
    std::vector<std::string> argv = {ProgramPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of argv, so argv must not change from here until the
    // spawn. The closing null marks the end of the list.
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    const std::string errorsPath = scratchFolder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating matters when a test runs the program twice with one scratch folder: the second
    // run must not show the errors of the first.
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
        int waitStatus = 0;
        waitpid(pid, &waitStatus, 0);
        // A run ended by a signal is reported the way shells do it: signal 11 becomes 139. A crash
        // can therefore not pass for the expected 0 or 3.
        run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(errorsPath);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

std::vector<std::string> HeadlessArguments(const std::string& dataFolder, std::string sceneFile = {}) {
    const std::string assets = testing_support::SourceAssetsFolder();
    if (sceneFile.empty()) sceneFile = assets + "/scene.toml";
    // The program quits by itself after the given half second; without that the wait for it would
    // not return.
    return {"--headless", "--quit-after", "0.5", "--data-dir", dataFolder,
            "--scene", sceneFile, "--levels", assets + "/levels.toml"};
}

// Gives each test a temporary folder of its own, and skips the test where the program has not been
// built.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built: " << ProgramPath();
        folder = testing_support::MakeTemporaryFolder();
    }
    void TearDown() override {
        // The folder is still unnamed when SetUp skipped, because TearDown runs then too.
        if (!folder.empty()) testing_support::RemoveFolder(folder);
    }
    std::string folder;
};

}  // namespace

TEST_F(Program, SavedStoreSurvivesQuitAndRelaunch) {
    const std::string data = folder + "/data";
    // The first launch finds no saved file, so whatever is read below was written by its quit.
    ASSERT_EQ(RunProgram(HeadlessArguments(data), folder).status, 0);
    engine::Preferences first;
    first.SetFolder(data);
    ASSERT_TRUE(first.Load());
    for (const char* key :
         {"Sounds", "Music", "MusicVolume", "Vibration", "InputSens", "SmoothCamera", "LevelIndex", "HighScores"})
        EXPECT_TRUE(first.HasKey(key)) << key << " was not saved on quit";
    EXPECT_EQ(first.FindInt("LevelIndex"), 0);

    // Progress made since: the relaunch must load it and write it back on its own quit.
    first.SetInt("LevelIndex", 2);
    first.SetInt("HighScores", 77);
    first.SetInt("Vibration", 0);
    first.SetFloat("InputSens", 1.5f);
    first.SetInt("GameData", 9);  // a key the game does not own stays as it is
    // Written between the launches, so the second one can know these values only from the file.
    ASSERT_TRUE(first.Save());

    ASSERT_EQ(RunProgram(HeadlessArguments(data), folder).status, 0);
    engine::Preferences second;
    second.SetFolder(data);
    ASSERT_TRUE(second.Load());
    EXPECT_EQ(second.FindInt("LevelIndex"), 2);
    EXPECT_EQ(second.FindInt("HighScores"), 77);
    EXPECT_EQ(second.FindInt("Vibration"), 0);
    EXPECT_EQ(second.FindFloat("InputSens"), 1.5f);
    EXPECT_EQ(second.FindInt("GameData"), 9);
}

TEST_F(Program, BrokenSceneFileStopsWithItsMessageAndStatus3) {
    const std::string broken = folder + "/scene.toml";
    std::ifstream source(testing_support::SourceAssetsFolder() + "/scene.toml");
    std::stringstream text;
    text << source.rdbuf();
    std::string scene = text.str();
    // The newline in front makes the search match the key at the start of a line, not the same
    // words inside a longer one.
    const std::size_t line = scene.find("\nboxTakingTime = ");
    ASSERT_NE(line, std::string::npos);
    // The search for the line's end begins at line + 1, because line itself is a newline; from
    // there it would find that one and replace nothing.
    scene.replace(line, scene.find('\n', line + 1) - line, "\nboxTakingTime = \"slow\"");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the program opens it.
    std::ofstream(broken) << scene;

    const ProgramRun run = RunProgram(HeadlessArguments(folder + "/data", broken), folder);
    EXPECT_EQ(run.status, 3);
    // The message has to name the file, the table, the key and the expected type, enough to find
    // the mistake without a debugger.
    EXPECT_NE(run.errors.find(broken + ": settings.boxTakingTime: expected a number"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(folder + "/data/prefs.toml"));  // nothing ran, nothing was saved
}
