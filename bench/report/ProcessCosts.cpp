/*
 * Measures whole programs from outside, by launching them as child processes and reading their
 * exit status, output, CPU time and peak memory. Each measurement is independent and ends by
 * setting its one figure or failing it with a reason. Start-up is timed by a preloaded library
 * that leaves a time stamp in a file. Measurements that open a window stop early when there is no
 * display, and runs that could be affected by saved data get a temporary folder.
 */
#include "report/ProcessCosts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "report/ChildProcess.h"
#include "report/TemporaryFolder.h"

namespace bench {
namespace {

constexpr int kStartupRuns = 7;  // of each program, after one run of each to warm the file cache
constexpr double kWindowRunSeconds = 10;
constexpr int kHeadlessLevels = 3;
constexpr int kSimulatedLevels = 50;
constexpr int kSimulatedBlock = 10;
constexpr int kSimulationRuns = 3;

std::string Program(const BenchSetup& setup) { return setup.buildFolder + "/huehauler"; }

// An empty DISPLAY counts as none, the same as an unset one.
bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Sorts its own copy. With 7 values, index 7 / 2 = 3 is the middle one; the list must not be
// empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds from just before the program started to its first presented frame; nothing, and
// `error`, when it never presented one.
std::optional<double> TimeToFirstFrame(const std::vector<std::string>& arguments, const BenchSetup& setup,
                                       const std::string& folder, std::string* error) {
    const std::string stampFile = folder + "/first-frame";
    // A stamp left by the previous run would otherwise pass for this run's time if the program
    // presented nothing.
    std::filesystem::remove(stampFile);
    // Preloading puts the probe into the child without changing the program, so the game and the
    // bare window are timed by the same means.
    const std::vector<std::string> environment = {
        "LD_PRELOAD=" + setup.buildFolder + "/libhuehauler-first-frame.so",
        "HUEHAULER_FIRST_FRAME_FILE=" + stampFile,
    };
    const std::optional<ChildRun> run = RunChild(arguments, environment, error);
    if (!run) return std::nullopt;
    std::ifstream stamp(stampFile);
    double presentedAt = 0;
    // The stamp decides success here, not the exit status, which only goes into the message.
    if (!(stamp >> presentedAt)) {
        *error = fmt::format("{} presented no frame (exit status {}): {}", arguments[0], run->exitStatus,
                             run->outputTail);
        return std::nullopt;
    }
    // Holds only while the stamp and `startedAt` are seconds on the same clock.
    return presentedAt - run->startedAt;
}

}  // namespace

void MeasureStartup(const BenchSetup& setup, Report& report) {
    if (!HaveDisplay()) {
        report.Fail("startupRatio", "no display; run under Xvfb, as make bench does");
        return;
    }
    TemporaryFolder folder;
    const std::vector<std::string> game = {Program(setup), "--data-dir", folder.path(), "--quit-after", "10"};
    const std::vector<std::string> bare = {setup.buildFolder + "/huehauler-bare-window"};
    std::vector<double> gameTimes, bareTimes;
    std::string error;
    // Eight passes, of which pass 0 is dropped, leave 7 times for each program. The two alternate
    // within a pass, so a slow spell of the machine tends to touch both.
    for (int run = 0; run <= kStartupRuns; ++run) {
        const std::optional<double> g = TimeToFirstFrame(game, setup, folder.path(), &error);
        // The bare window is skipped when the game failed, so `error` still holds the game's
        // message.
        const std::optional<double> b = g ? TimeToFirstFrame(bare, setup, folder.path(), &error) : std::nullopt;
        if (!g || !b) {
            report.Fail("startupRatio", error);
            return;
        }
        if (run == 0) continue;
        gameTimes.push_back(*g);
        bareTimes.push_back(*b);
    }
    const double gameMedian = Median(gameTimes), bareMedian = Median(bareTimes);
    // Medians of 0.30 s and 0.10 s, for example, give a ratio of 3, shown beside 300 ms and 100
    // ms.
    report.Set("startupRatio", gameMedian / bareMedian,
               fmt::format("first presented frame after {:.0f} ms, bare SDL2 + GL window {:.0f} ms (medians of {} runs "
                           "each, taken in turn)",
                           1e3 * gameMedian, 1e3 * bareMedian, kStartupRuns));
}

void MeasureWindowMemory(const BenchSetup& setup, Report& report) {
    if (!HaveDisplay()) {
        report.Fail("peakRssWindowMiB", "no display; run under Xvfb, as make bench does");
        return;
    }
    // The first launch compiles the shaders and keeps their programs in the data folder; every
    // launch after it, which is what a player meets, makes them from what was kept.
    TemporaryFolder folder;
    std::string error;
    std::optional<ChildRun> runs[2];
    for (std::optional<ChildRun>& run : runs) {
        run = RunChild({Program(setup), "--data-dir", folder.path(), "--quit-after", fmt::format("{}", kWindowRunSeconds)},
                       {}, &error);
        // An empty `run` means there is no child result, and `error` has the reason. A child that
        // ran but exited badly is described by its own status and output instead.
        if (!run || run->exitStatus != 0) {
            report.Fail("peakRssWindowMiB", run ? fmt::format("huehauler exited with {}: {}", run->exitStatus, run->outputTail)
                                                : error);
            return;
        }
    }
    report.Set("peakRssWindowMiB", runs[1]->peakRssMiB,
               fmt::format("huehauler in a window for {:.0f} s (the main menu), a second launch; the first, which "
                           "compiles the shaders, {:.1f} MiB",
                           kWindowRunSeconds, runs[0]->peakRssMiB));
}

// The bot's games as the program plays them: `levels` levels with the greedy bot, headless.
std::vector<std::string> Simulation(const BenchSetup& setup, int levels) {
    // The same seed goes to every run, so repeated runs ask for the same simulation and can be
    // compared.
    return {Program(setup), "--headless", "--simulate", "--levels", std::to_string(levels), "--bot", "greedy",
            "--seed", std::to_string(setup.seed)};
}

// CPU time, not wall time: a loaded machine slows the run's wall clock but not the program's
// own time. Still the best of a few runs, as caches and frequency move it a little.
void MeasureSimSpeed(const BenchSetup& setup, Report& report) {
    // Asks for the CPU time to be noted as level lines appear in the output, one mark per block of
    // levels.
    const LineMarks blocks{"{\"level\"", kSimulatedBlock};
    double best = 0, bestPlayed = 0, bestCpu = 0;
    std::vector<double> bestBlocks;
    for (int run = 0; run < kSimulationRuns; ++run) {
        std::string error;
        const std::optional<ChildRun> child = RunChild(Simulation(setup, kSimulatedLevels), {}, &error, &blocks);
        if (!child || child->exitStatus != 0) {
            report.Fail("simSpeed",
                        child ? fmt::format("--simulate exited with {}: {}", child->exitStatus, child->outputTail) : error);
            return;
        }
        // Its closing line: "huehauler: G s of game time in W s of wall time (...)".
        const std::size_t at = child->outputTail.rfind("huehauler: ");
        // Both numbers must parse for the line to be accepted, but the speed uses only the game
        // time; the wall time is read and left out. The search runs from the end of the output
        // because the line wanted is the closing one. The check on CPU seconds also keeps the
        // division below from dividing by zero.
        double played = 0, wall = 0;
        if (at == std::string::npos ||
            std::sscanf(child->outputTail.c_str() + at, "huehauler: %lf s of game time in %lf s of wall time", &played,
                        &wall) != 2 ||
            child->cpuSeconds <= 0) {
            report.Fail("simSpeed", "--simulate printed no speed line: " + child->outputTail);
            return;
        }
        // The four values are replaced together, so the detail text describes one single run. 600
        // game seconds in 2 CPU seconds give 300, which beats a run of 600 in 2.5, at 240.
        if (played / child->cpuSeconds > best) {
            best = played / child->cpuSeconds;
            bestPlayed = played;
            bestCpu = child->cpuSeconds;
            bestBlocks = child->cpuAtMarks;
        }
    }
    // Each block's CPU seconds, so a cost that grows with the levels played shows.
    std::string each;
    // The marks are running totals, so each block is its mark less the one before: marks of 1.0,
    // 2.1 and 3.3 print as 1.00, 1.10, 1.20.
    for (std::size_t i = 0; i < bestBlocks.size(); ++i)
        each += fmt::format("{}{:.2f}", i ? ", " : "", bestBlocks[i] - (i ? bestBlocks[i - 1] : 0.0));
    report.Set("simSpeed", best,
               fmt::format("{:.0f} game s in {:.2f} CPU s: --simulate --levels {} with the greedy bot, headless (best of "
                           "{} runs); CPU s per {} levels: {}",
                           bestPlayed, bestCpu, kSimulatedLevels, kSimulationRuns, kSimulatedBlock, each));
}

void MeasureHeadlessMemory(const BenchSetup& setup, Report& report) {
    std::string error;
    const std::optional<ChildRun> run = RunChild(Simulation(setup, kHeadlessLevels), {}, &error);
    if (!run || run->exitStatus != 0) {
        report.Fail("peakRssHeadlessMiB",
                    run ? fmt::format("--simulate exited with {}: {}", run->exitStatus, run->outputTail) : error);
        return;
    }
    report.Set("peakRssHeadlessMiB", run->peakRssMiB,
               fmt::format("--simulate --levels {} with the greedy bot", kHeadlessLevels));
}

void MeasureBinarySize(const BenchSetup& setup, Report& report) {
    // The stripped copy goes into a temporary folder, so the built program itself stays as it is.
    TemporaryFolder folder;
    const std::string stripped = folder.path() + "/huehauler";
    std::string error;
    const std::optional<ChildRun> run = RunChild({"/usr/bin/strip", "-o", stripped, Program(setup)}, {}, &error);
    struct stat info {};
    // The order matters: `stat` fills `info` only after strip is known to have succeeded, and the
    // size is read only when all three tests pass.
    if (!run || run->exitStatus != 0 || stat(stripped.c_str(), &info) != 0) {
        report.Fail("binarySizeMiB", run ? "strip failed: " + run->outputTail : error);
        return;
    }
    report.Set("binarySizeMiB", static_cast<double>(info.st_size) / (1024.0 * 1024.0), "huehauler, stripped");
}

}  // namespace bench
