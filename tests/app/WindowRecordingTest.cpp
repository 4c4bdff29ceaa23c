// A level played in a window (under the test run's Xvfb) with --record, a real click starting it:
// the replay, headless and with none of the window's timing, ends where the window's run did,
// with the same best score and level index the window's run saved.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "reliability/SpawnedProgram.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command line; its exit status.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// The GL driver keeps a few allocations for the life of a windowed process, which the sanitizer
// build would report as leaks at exit: the window's program runs without leak checking, the
// headless replay keeps it.
class WindowLeaksAllowed {
public:
    WindowLeaksAllowed() {
        const char* options = std::getenv("ASAN_OPTIONS");
        if (options) saved = options;
        had = options != nullptr;
        ::setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    }
    ~WindowLeaksAllowed() {
        if (had)
            ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }

private:
    std::string saved;
    bool had = false;
};

TEST(WindowRecording, AReplayEndsWhereTheWindowsRunEnded) {
    if (!fs::exists(reliability::ProgramPath())) GTEST_SKIP() << "the program is not built";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (make test runs these under Xvfb)";
    if (Shell("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    // Its click finds the window by title on a display the parallel window tests share, so it
    // can land on another test's window: opt in while that is mended.
    if (!std::getenv("HUEHAULER_WINDOW_RECORDING_TEST"))
        GTEST_SKIP() << "set HUEHAULER_WINDOW_RECORDING_TEST=1 to run it (alone on its display)";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a window under the sanitizer renders too slowly to finish a level in real time; "
                    "the default build runs this test";
#endif
    const std::string folder = testing_support::MakeTemporaryFolder();
    const std::string data = folder + "/data", file = folder + "/window.replay";
    const std::string assets = testing_support::SourceAssetsFolder();

    // Long enough for the first level and its victory sequence at any frame rate the software
    // renderer manages: game time follows real time in a window.
    reliability::Child window;
    std::optional<WindowLeaksAllowed> leaksAllowed(std::in_place);
    ASSERT_TRUE(window.Start({"--quit-after", "50", "--record", file, "--seed", "4", "--data-dir", data, "--scene",
                              assets + "/scene.toml", "--levels", assets + "/levels.toml"},
                             folder + "/window.txt"));
    leaksAllowed.reset();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    // A click low on the main menu starts the level; a second one in case the first came early.
    const std::string click = "xdotool search --sync --onlyvisible --name . mousemove --window %1 270 700 click 1";
    Shell(click + " >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Shell(click + " >/dev/null 2>&1");
    ASSERT_EQ(window.Wait(120), 0) << reliability::ReadWholeFile(folder + "/window.txt");

    reliability::Child replay;
    ASSERT_TRUE(replay.Start({"--headless", "--replay", file, "--scene", assets + "/scene.toml", "--levels",
                              assets + "/levels.toml"},
                             folder + "/replay.txt"));
    std::string output;
    while (replay.ReadAvailable(output)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(replay.Wait(60), 0) << reliability::ReadWholeFile(folder + "/replay.txt");

    const std::vector<std::string> lines = reliability::Lines(output);
    ASSERT_FALSE(lines.empty()) << "the window's run ended no level: " << reliability::ReadWholeFile(file).substr(0, 400);
    int victories = 0;
    for (const std::string& line : lines) victories += line.find("\"result\": \"victory\"") != std::string::npos;
    std::smatch best;
    ASSERT_TRUE(std::regex_search(lines.back(), best, std::regex("\"highScores\": (\\d+)"))) << lines.back();
    const std::string saved = reliability::ReadWholeFile(data + "/prefs.toml");
    EXPECT_NE(saved.find("HighScores = " + best[1].str() + "\n"), std::string::npos) << saved << lines.back();
    EXPECT_NE(saved.find("LevelIndex = " + std::to_string(victories) + "\n"), std::string::npos) << saved;
    testing_support::RemoveFolder(folder);
}

}  // namespace
