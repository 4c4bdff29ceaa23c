// The program's bot runs, spawned as a person at a terminal would start them: --simulate's
// result lines and saved progress, a recorded run replayed to the same lines, the balance files,
// and one clear message with exit status 2 for a wrong request or a broken replay.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "reliability/SpawnedProgram.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

constexpr double kTimeLimit = 300;  // seconds; the sanitizer build is many times slower

// A status of -1 means the child could not be started, so a test expecting 0 or 2 fails on it.
struct ProgramOutput {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Gives each test its own temporary folder for saved data, replays and reports, and a way to run
// the program to its end and collect its status and both output streams.
class BotRuns : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(reliability::ProgramPath())) GTEST_SKIP() << "the program is not built";
        folder = testing_support::MakeTemporaryFolder();
    }
    void TearDown() override {
        // TearDown also runs after SetUp has skipped the test, and then no folder was made.
        if (!folder.empty()) testing_support::RemoveFolder(folder);
    }

    // The program on the repository's authored files, headless, with `arguments` after.
    ProgramOutput Start(std::vector<std::string> arguments) {
        const std::string assets = testing_support::SourceAssetsFolder();
        // A simulated run carries --levels twice: here with the authored file, and among the
        // caller's arguments with a count. That is why a bare --simulate is still expected to ask
        // for its K.
        std::vector<std::string> all = {"--headless", "--scene", assets + "/scene.toml", "--levels", assets + "/levels.toml"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ProgramOutput run;
        reliability::Child child;
        const std::string errorsPath = folder + "/stderr.txt";
        if (!child.Start(all, errorsPath)) return run;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kTimeLimit);
        // Collects standard output while the child runs, polling every 5 ms until ReadAvailable
        // reports the end or the deadline passes.
        while (child.ReadAvailable(run.output) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // By now the output has ended or the whole time limit is spent, so a short wait is enough.
        run.status = child.Wait(5);
        // Read after the wait, so that messages written just before the exit are in the file.
        run.errors = reliability::ReadWholeFile(errorsPath);
        return run;
    }

    std::string folder;
};

// One result line as the program documents it.
const std::regex kResultLine(
    R"re(\{"level": \d+, "levelIndex": \d+, "result": "(victory|defeat)", "defeatReason": "(None|NoneBoxes|HitObstacle)", )re"
    R"re("scores": \d+, "multiplier": [0-9.]+, "finalScores": \d+, "highScores": \d+, "newRecord": (true|false), )re"
    R"re("boxesCollected": \d+, "boxesLost": \d+, "gameTime": \d+\.\d\})re");

// Checks the printed lines against the saved progress: the victories counted from the output must
// equal the level index in the preferences file.
TEST_F(BotRuns, SimulatePrintsOneResultLinePerLevelAndSavesTheProgress) {
    const std::string data = folder + "/data";
    const ProgramOutput run = Start({"--simulate", "--levels", "2", "--seed", "3", "--data-dir", data});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> lines = reliability::Lines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    int victories = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], kResultLine)) << lines[i];
        // Searching backwards from position 0 can match at the start of the line and nowhere else.
        // "level" counts the lines of this run from 0, while "levelIndex" follows the saved
        // progress.
        EXPECT_EQ(lines[i].rfind("{\"level\": " + std::to_string(i) + ",", 0), 0u) << lines[i];
        victories += lines[i].find("\"result\": \"victory\"") != std::string::npos;
    }
    EXPECT_NE(lines[0].find("\"levelIndex\": 0,"), std::string::npos) << "a fresh data folder starts at level 0";
    // Each victory moves the saved level index on by one.
    const std::string prefs = reliability::ReadWholeFile(data + "/prefs.toml");
    // Starting from index 0, two victories must leave 2, and one victory with one defeat must
    // leave 1.
    EXPECT_NE(prefs.find("LevelIndex = " + std::to_string(victories)), std::string::npos) << prefs;
    // The speed summary goes to standard error, which keeps standard output at exactly one line
    // per level.
    EXPECT_NE(run.errors.find("game seconds per wall second"), std::string::npos) << run.errors;
}

TEST_F(BotRuns, AReplayOfARecordedRunPrintsTheSameResultLines) {
    const std::string file = folder + "/run.replay";
    const ProgramOutput recorded = Start({"--simulate", "--levels", "2", "--seed", "11", "--record", file});
    ASSERT_EQ(recorded.status, 0) << recorded.errors;
    ASSERT_EQ(reliability::Lines(recorded.output).size(), 2u);
    // The replay is given neither the seed nor the number of levels; the file has to supply what
    // the run depends on.
    const ProgramOutput replayed = Start({"--replay", file});
    ASSERT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_EQ(replayed.output, recorded.output);
}

TEST_F(BotRuns, ABrokenReplayIsOneMessageAndStatusTwo) {
    const std::string header =
        "huehauler-replay 1\nseed 1\nlevelIndex 0\nhighScores 0\ninputSensitivity 1\nsounds 1\nmusic 1\n"
        "musicVolume 1\nvibration 1\nsmoothCamera 0\nframes 600\n";
    // The garbage literal is split after \x7f because a hex escape would otherwise take in the E
    // that follows. Its explicit length of 10 keeps the trailing zero bytes, which a plain C
    // string would drop.
    const struct {
        const char* name;
        std::string content;  // empty name of a file: none is written
        const char* message;
    } cases[] = {
        {nullptr, "", "cannot read the replay"},
        {"garbage.replay", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "expected the heading"},
        {"cut.replay", header.substr(0, header.find("frames")), "ends before its 'events' line"},
        {"event.replay", header + "events\n12 press 270\n", "line 13: 'press' takes x and y"},
    };
    for (const auto& c : cases) {
        const std::string path = folder + "/" + (c.name ? c.name : "missing.replay");
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the program starts.
        if (c.name) std::ofstream(path, std::ios::binary) << c.content;
        const ProgramOutput run = Start({"--replay", path});
        EXPECT_EQ(run.status, 2) << path << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(reliability::Lines(run.errors).size(), 1u) << run.errors;
        // A broken replay must be refused before any result line is printed.
        EXPECT_TRUE(run.output.empty()) << run.output;
    }
}

TEST_F(BotRuns, AWrongRequestIsOneMessageAndStatusTwo) {
    // Start puts --headless in front of each of these, which is what makes the window requests
    // conflict. The run.replay named beside --simulate does not have to exist, since the clash of
    // modes is what must be reported.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--simulate"}, "--simulate needs --levels K"},
        {{"--simulate", "--levels", "0"}, "option '--levels' has a malformed value '0'"},
        {{"--simulate", "--levels", "1", "--bot", "clever"}, "option '--bot' has a malformed value 'clever'"},
        {{"--simulate", "--levels", "1", "--replay", "run.replay"}, "choose one of --simulate, --replay and --balance"},
        {{"--simulate", "--levels", "1", "--record", "/nonexistent-folder/run.replay"}, "does not exist"},
        {{"--balance", "--runs", "2"}, "--balance needs --levels-from A, --levels-to B and --runs N"},
        {{"--balance", "--levels-from", "3", "--levels-to", "1", "--runs", "1"}, "--levels-to 1 is below --levels-from 3"},
        {{"--balance", "--levels-from", "0", "--levels-to", "0", "--runs", "0"}, "option '--runs' has a malformed value"},
        // Counts whose product would overflow the tally are refused, not wrapped.
        {{"--balance", "--levels-from", "0", "--levels-to", "0", "--runs", "2147483647"},
         "option '--runs' has a malformed value '2147483647'"},
        {{"--balance", "--levels-from", "0", "--levels-to", "10000", "--runs", "1"},
         "option '--levels-to' has a malformed value '10000'"},
        // Window-only requests made headless are refused rather than silently ignored.
        {{"--screenshot", "shot.png"}, "--screenshot needs a window; leave out --headless"},
        {{"--demo"}, "--demo needs a window; leave out --headless"},
        {{"--balance", "--levels-from", "0", "--levels-to", "0", "--runs", "1", "--tap-rate", "-1"},
         "option '--tap-rate' has a malformed value"},
        {{"--balance", "--levels-from", "0", "--levels-to", "0", "--runs", "1", "--bot", "idle", "--tap-rate", "3"},
         "--tap-rate is the greedy bot's"},
    };
    for (const auto& c : cases) {
        const ProgramOutput run = Start(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments[0] << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(reliability::Lines(run.errors).size(), 1u) << run.errors;
    }
}

// Only a new path or a regular file is written: no device, FIFO, folder or symlink is fed or
// replaced, and the link's target keeps its content.
TEST_F(BotRuns, OutputFilesMustBeNewOrRegular) {
    // Known content behind the links: a program that wrote through one of them would change it.
    const std::string target = folder + "/target.txt";
    std::ofstream(target) << "keep";
    const std::string link = folder + "/link.replay";
    fs::create_symlink(target, link);
    const std::string fifo = folder + "/fifo.replay";
    // Opening a FIFO for writing normally blocks until a reader appears, so a program that opened
    // this one without checking could hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string report = folder + "/report";
    fs::create_directories(report);
    // --out names a folder, so here the link sits at a file the report would write inside it, and
    // the message must name that inner path.
    fs::create_symlink(target, report + "/balance.csv");
    // The messages are strings rather than literals because they contain this test's temporary
    // paths.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--simulate", "--levels", "1", "--record", link}, "--record '" + link + "' is a symbolic link"},
        {{"--simulate", "--levels", "1", "--record", fifo}, "--record '" + fifo + "' is a FIFO"},
        {{"--simulate", "--levels", "1", "--record", "/dev/null"}, "--record '/dev/null' is a device"},
        {{"--simulate", "--levels", "1", "--record", folder}, "is a folder"},
        {{"--balance", "--levels-from", "0", "--levels-to", "0", "--runs", "1", "--out", report},
         "--out '" + report + "/balance.csv' is a symbolic link"},
    };
    for (const auto& c : cases) {
        const ProgramOutput run = Start(c.arguments);
        EXPECT_EQ(run.status, 2) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(reliability::Lines(run.errors).size(), 1u) << run.errors;
    }
    // A screenshot is refused before any window opens.
    const reliability::ProgramRun shot = reliability::RunProgram({"--screenshot", link}, folder, kTimeLimit);
    // This run does not go through Start, whose --headless would have the request refused for
    // needing a window before the link mattered.
    EXPECT_EQ(shot.status, 2) << shot.errors;
    EXPECT_NE(shot.errors.find("--screenshot '" + link + "' is a symbolic link"), std::string::npos) << shot.errors;

    // The links and the FIFO must still be what they were: writing a new file and renaming it over
    // the path would leave the target intact but replace the link.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(report + "/balance.csv"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(reliability::ReadWholeFile(target), "keep");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A replay that cannot be written when the run ends fails the run with one line.
TEST_F(BotRuns, ARecordingThatCannotBeWrittenFailsTheRun) {
    const std::string file = folder + "/run.replay";
    // The child is driven directly because the test has to act in the middle of the run, while
    // Start returns after its end.
    reliability::Child child;
    const std::string assets = testing_support::SourceAssetsFolder();
    ASSERT_TRUE(child.Start({"--headless", "--scene", assets + "/scene.toml", "--levels", assets + "/levels.toml",
                             "--simulate", "--levels", "3", "--seed", "3", "--record", file},
                            folder + "/stderr.txt"));
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kTimeLimit);
    // The first full line means the first of three levels has ended, so the run is under way and
    // the replay path has already been accepted.
    while (output.find('\n') == std::string::npos && child.ReadAvailable(output) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_NE(output.find('\n'), std::string::npos) << "the first level never ended";
    fs::create_directories(file);  // where the replay would go, once the last level ends
    // Status 4 marks a run that failed at its end, unlike the 2 given for a request refused at the
    // start.
    EXPECT_EQ(child.Wait(kTimeLimit), 4);
    const std::string errors = reliability::ReadWholeFile(folder + "/stderr.txt");
    EXPECT_NE(errors.find("--record '" + file + "' is a folder"), std::string::npos) << errors;
}

// Runs two level indexes once each, then checks the table per level, the table per tap rate and
// the chart drawn from them.
TEST_F(BotRuns, BalanceWritesATableAndAChartOfEveryLevelIndex) {
    const std::string out = folder + "/report";
    const ProgramOutput run = Start({"--balance", "--levels-from", "0", "--levels-to", "1", "--runs", "1", "--seed", "2",
                                     "--tap-rate", "0", "--out", out});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("balance level 1 run 1/1"), std::string::npos) << run.errors;

    const std::vector<std::string> rows = reliability::Lines(reliability::ReadWholeFile(out + "/balance.csv"));
    // A header and one row for each of the level indexes 0 and 1.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "levelIndex,runs,wins,winRate,meanFinalScore,meanGameTime,meanMultiplier");
    // With a single run the rate can be just 0.000 or 1.000. The third group captures the digit
    // before the point, so it can be compared directly with the wins in the second.
    const std::regex row(R"((\d+),1,([01]),(0|1)\.000,\d+\.\d,\d+\.\d,\d+\.\d\d)");
    for (int i = 0; i < 2; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(rows[1 + i], m, row)) << rows[1 + i];
        EXPECT_EQ(m[1], std::to_string(i));
        EXPECT_EQ(m[2], m[3]) << "one run: the win rate is the win";
    }

    // The first levels again at each swept tap rate: the multiplier rises with the taps.
    const std::vector<std::string> taps = reliability::Lines(reliability::ReadWholeFile(out + "/balance-taps.csv"));
    // A header and six tap rates.
    ASSERT_EQ(taps.size(), 7u);
    EXPECT_EQ(taps[0], "tapRate,runs,wins,meanMultiplier");
    std::vector<double> multipliers;
    for (std::size_t i = 1; i < taps.size(); ++i) {
        std::smatch m;
        // The runs column is 2 because each rate plays both levels once, so the wins lie between 0
        // and 2.
        const std::regex tapRow(R"((\d+),2,([012]),(\d+\.\d\d))");
        ASSERT_TRUE(std::regex_match(taps[i], m, tapRow)) << taps[i];
        // Row 1 is rate 0 and row 6 is rate 10, in steps of 2.
        EXPECT_EQ(std::stoi(m[1]), 2 * static_cast<int>(i - 1));
        // Rates with a defeat are left out, so the multipliers compared below are all means over
        // two wins.
        if (m[2] == "2") multipliers.push_back(std::stod(m[3]));
    }
    // Must be an ASSERT: with fewer than two values the comparison would mean nothing, and front()
    // on an empty vector is undefined.
    ASSERT_GE(multipliers.size(), 2u);
    // Compares just the lowest and highest rates that won both levels; a dip somewhere between
    // them is allowed.
    EXPECT_LT(multipliers.front(), multipliers.back()) << taps[1] << " / " << taps.back();
    for (const double x : multipliers) {
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 10);
    }

    const std::string svg = reliability::ReadWholeFile(out + "/balance.svg");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    for (const char* label : {"Win rate (%)", "Mean final score", "Mean level time", "level index", "Mean multiplier",
                              "taps per second at the finish", "class=\"axis\""})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    std::size_t bars = 0;
    // Resuming one character past each match makes the search move on, so every bar is counted
    // once.
    for (std::size_t at = svg.find("<rect x="); at != std::string::npos; at = svg.find("<rect x=", at + 1)) ++bars;
    // Three level charts with two bars each make 6, and the six tap rates bring it to 12. Changing
    // the level range or the swept rates changes this number.
    EXPECT_EQ(bars, 12u) << "a bar per level index in each of the three level charts, one per tap rate";
}

}  // namespace
