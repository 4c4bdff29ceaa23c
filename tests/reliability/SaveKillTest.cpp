// Saved progress survives the program being killed at any moment. Several copies of the real
// program save in a loop (--debug-save-loop), each in its own data folder, and are killed with
// SIGKILL at random moments; after every kill the file must load cleanly and hold the value of
// the last save the program reported or of the one after it (the save it was killed in), with
// LevelIndex and HighScores equal (a torn or mixed file cannot pass) and the player's settings
// exactly as they were. A second round starts two copies in one folder at a time: one of them
// says in one line that the other holds the folder, and no kill of either may leave an empty,
// torn or mixed file. HUEHAULER_SAVE_KILLS sets the number of kills (a short run by default;
// `make soak-saves` runs the long one).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "reliability/SpawnedProgram.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef __SANITIZE_ADDRESS__
// Each start-up takes seconds under the sanitizers; there they look for memory faults, and the
// count of kills is the normal build's business.
constexpr int kDefaultKills = 20;
#else
constexpr int kDefaultKills = 60;
#endif
constexpr int kWorkers = 4;
// A save takes a few milliseconds (two fsyncs); kills spread over this window after the loop
// starts land before, inside and after the rename of several saves.
constexpr int kMaxKillDelayMicroseconds = 30000;
// Start-up under the sanitizers on a loaded machine takes seconds, never this long.
constexpr auto kStartLimit = std::chrono::seconds(60);

int KillsWanted() {
    if (const char* text = std::getenv("HUEHAULER_SAVE_KILLS")) {
        const int n = std::atoi(text);
        if (n > 0) return n;
    }
    return kDefaultKills;
}

// Settings that differ from every default, so a file lost and replaced by defaults shows.
void WriteSettings(engine::Preferences& prefs, int progress) {
    prefs.SetInt("Sounds", 0);
    prefs.SetInt("Music", 0);
    prefs.SetFloat("MusicVolume", 0.25f);
    prefs.SetInt("Vibration", 0);
    prefs.SetFloat("InputSens", 1.75f);
    prefs.SetInt("SmoothCamera", 1);
    prefs.SetInt("LevelIndex", progress);
    prefs.SetInt("HighScores", progress);
}

// What is wrong with the data folder after a kill, given the values the file may hold; empty
// when it is sound. `stored` receives the value found.
std::string CheckFolder(const std::string& folder, int oldest, int newest, int& stored) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A save killed before its rename leaves its temporary file; the next start removes it.
        const bool temporary = name.rfind("prefs.toml" + std::string(engine::kTemporaryFileSuffix), 0) == 0;
        if (name != "prefs.toml" && !temporary) return "unexpected file " + name;
    }
    if (!fs::exists(folder + "/prefs.toml")) return "prefs.toml is gone";
    engine::LogCapture log;
    engine::Preferences prefs;
    prefs.SetFolder(folder);
    if (!prefs.Load() || !log.Lines().empty())
        return "prefs.toml does not load: " + (log.Lines().empty() ? std::string() : log.Lines()[0].text);
    engine::Preferences expected;
    stored = prefs.GetInt("LevelIndex", -1);
    WriteSettings(expected, stored);
    // Keys the game adds beside these may be there; these must all be as written.
    bool same = stored >= oldest && stored <= newest;
    for (const auto& [key, value] : expected.values()) {
        const auto found = prefs.values().find(key);
        same = same && found != prefs.values().end() && found->second == value;
    }
    if (!same)
        return "prefs.toml holds something else than LevelIndex = HighScores in [" + std::to_string(oldest) + ", " +
               std::to_string(newest) + "] with the settings as they were:\n" + prefs.Serialize();
    return {};
}

struct Worker {
    std::string folder;
    std::string errorsPath;  // its standard error
    reliability::Child child;
    std::string output;
    int before = 0;  // the value the file held when this run started
    Clock::time_point startedAt;
    Clock::time_point killAt = Clock::time_point::max();  // set once the loop has begun
    bool running = true;
};

// The last value the run reported as saved, or `before` when it reported none. Each report is
// one small write, so a kill cannot cut one; only whole lines count all the same.
int LastReported(const Worker& worker) {
    int last = worker.before;
    const std::string whole = worker.output.substr(0, worker.output.find_last_of('\n') + 1);
    for (const std::string& line : reliability::Lines(whole))
        if (line.rfind("saved ", 0) == 0) last = std::atoi(line.c_str() + 6);
    return last;
}

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(reliability::ProgramPath()))
            GTEST_SKIP() << "the program is not built: " << reliability::ProgramPath();
        root = testing_support::MakeTemporaryFolder();
    }
    void TearDown() override {
        if (!root.empty()) testing_support::RemoveFolder(root);
    }

    bool Launch(Worker& worker) {
        const std::string assets = testing_support::SourceAssetsFolder();
        worker.output.clear();
        worker.killAt = Clock::time_point::max();
        worker.startedAt = Clock::now();
        return worker.child.Start({"--headless", "--data-dir", worker.folder, "--scene", assets + "/scene.toml",
                                   "--levels", assets + "/levels.toml", "--debug-save-loop", "0"},
                                  worker.errorsPath);
    }

    std::string root;
};

}  // namespace

TEST_F(SaveKill, EveryKillLeavesTheOldOrTheNewProgressNeverAMixOrNothing) {
    const int kills = KillsWanted();
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicroseconds);

    std::vector<Worker> workers(kWorkers);
    for (std::size_t i = 0; i < workers.size(); ++i) {
        Worker& w = workers[i];
        w.folder = root + "/data" + std::to_string(i);
        w.errorsPath = w.folder + ".stderr";
        fs::create_directories(w.folder);
        engine::Preferences seed;
        seed.SetFolder(w.folder);
        WriteSettings(seed, 0);
        ASSERT_TRUE(seed.Save());
        ASSERT_TRUE(Launch(w)) << "cannot start " << reliability::ProgramPath();
    }

    int done = 0;
    int launched = kWorkers;
    while (done < kills) {
        std::vector<pollfd> waiting;
        for (Worker& w : workers)
            if (w.running && w.killAt == Clock::time_point::max()) waiting.push_back({w.child.outputFd(), POLLIN, 0});
        ::poll(waiting.data(), waiting.size(), 1);

        for (Worker& w : workers) {
            if (!w.running) continue;
            const bool open = w.child.ReadAvailable(w.output);
            const auto now = Clock::now();
            if (w.killAt == Clock::time_point::max()) {
                ASSERT_TRUE(open) << "the save loop ended by itself:\n" << reliability::ReadWholeFile(w.errorsPath);
                ASSERT_LT(now - w.startedAt, kStartLimit) << "the save loop never began";
                if (w.output.find('\n') != std::string::npos) w.killAt = now + std::chrono::microseconds(delay(random));
                continue;
            }
            if (now < w.killAt) continue;

            w.child.KillAndDrain(w.output);
            ++done;
            const int last = LastReported(w);
            int stored = -1;
            const std::string problem = CheckFolder(w.folder, last, last + 1, stored);
            ASSERT_EQ(problem, "") << "after kill " << done << " (the run started at " << w.before
                                   << ", last reported " << last << ")";
            w.before = stored;
            w.running = launched < kills;
            if (w.running) {
                ASSERT_TRUE(Launch(w));
                ++launched;
            }
        }
    }
}

TEST_F(SaveKill, TwoCopiesInOneFolderLetOneSaveAndNeverLeaveAnEmptyOrTornFile) {
    const int rounds = std::max(KillsWanted() / 4, 1);
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicroseconds);
    const std::string folder = root + "/shared";
    fs::create_directories(folder);
    {
        engine::Preferences seed;
        seed.SetFolder(folder);
        WriteSettings(seed, 0);
        ASSERT_TRUE(seed.Save());
    }
    int before = 0;
    for (int round = 1; round <= rounds; ++round) {
        Worker pair[2];
        for (int i = 0; i < 2; ++i) {
            pair[i].folder = folder;
            pair[i].before = before;
            pair[i].errorsPath = root + "/copy" + std::to_string(i) + ".stderr";
            ASSERT_TRUE(Launch(pair[i])) << "cannot start " << reliability::ProgramPath();
        }
        // Both are saving (or not) before either is killed.
        for (Worker& w : pair) {
            while (w.output.find('\n') == std::string::npos) {
                ASSERT_TRUE(w.child.ReadAvailable(w.output))
                    << "the save loop ended by itself:\n" << reliability::ReadWholeFile(w.errorsPath);
                ASSERT_LT(Clock::now() - w.startedAt, kStartLimit) << "the save loop never began";
                pollfd ready{w.child.outputFd(), POLLIN, 0};
                ::poll(&ready, 1, 1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        pair[0].child.KillAndDrain(pair[0].output);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        pair[1].child.KillAndDrain(pair[1].output);

        int refused = 0;
        for (const Worker& w : pair)
            refused += reliability::ReadWholeFile(w.errorsPath).find("another copy of the game is using") !=
                       std::string::npos;
        EXPECT_EQ(refused, 1) << "round " << round << ": exactly one copy must say the other holds the folder";
        int stored = -1;
        const int newest = std::max(LastReported(pair[0]), LastReported(pair[1])) + 1;
        ASSERT_EQ(CheckFolder(folder, before, newest, stored), "") << "after round " << round;
        before = stored;
    }
}

// A won level is saved the moment the victory is decided: killed as soon as it reports the
// result, long before the victory sequence ends, the program leaves the new level index and
// best score on disk.
TEST_F(SaveKill, AKillRightAfterTheWinKeepsIt) {
    bool won = false;
    for (int seed = 1; seed <= 4 && !won; ++seed) {
        const std::string folder = root + "/win" + std::to_string(seed);
        fs::create_directories(folder);
        reliability::Child child;
        ASSERT_TRUE(child.Start({"--headless", "--data-dir", folder, "--simulate", "--levels", "2", "--seed",
                                 std::to_string(seed)},
                                folder + ".stderr"));
        std::string output;
        const auto started = Clock::now();
        while (output.find('\n') == std::string::npos) {
            ASSERT_TRUE(child.ReadAvailable(output)) << reliability::ReadWholeFile(folder + ".stderr");
            ASSERT_LT(Clock::now() - started, kStartLimit) << "no result line";
            pollfd ready{child.outputFd(), POLLIN, 0};
            ::poll(&ready, 1, 10);
        }
        child.KillAndDrain(output);
        const std::string first = reliability::Lines(output).front();
        if (first.find("\"result\": \"victory\"") == std::string::npos) continue;  // the bot lost; try again
        won = true;
        const std::size_t at = first.find("\"finalScores\": ");
        ASSERT_NE(at, std::string::npos) << first;
        const int finalScores = std::atoi(first.c_str() + at + 15);

        engine::Preferences prefs;
        prefs.SetFolder(folder);
        ASSERT_TRUE(prefs.Load()) << "nothing saved";
        EXPECT_EQ(prefs.GetInt("LevelIndex", -1), 1) << first;
        EXPECT_EQ(prefs.GetInt("HighScores", -1), finalScores) << first;
    }
    EXPECT_TRUE(won) << "the greedy bot won none of the first levels";
}
