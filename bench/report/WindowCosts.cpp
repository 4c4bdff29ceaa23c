/*
 * Measures the game in a real window, in two ways. For the cost of play, the report launches its
 * own program again as a child, which plays and leaves its figures in a file, so the peak memory
 * belongs to that run alone. For input latency, a window is opened in this process, drags are
 * injected through the X server, and frames are counted from the pointer's movement to the
 * truck's. Failures end up in the report as reasons, not as values.
 */
#include "report/WindowCosts.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/physics/RigidBody.h"
#include "engine/platform/FramePacer.h"
#include "game/flow/GameManager.h"
#include "game/truck/Player.h"
#include "report/ChildProcess.h"
#include "report/PointerInjector.h"
#include "report/TemporaryFolder.h"
#include "report/WindowPlay.h"
#include "report/WindowedGame.h"

namespace bench {
namespace {

using game::GameManager;
using game::Player;

constexpr int kBareWindowFrames = 120;
constexpr int kLatencyTrials = 6;  // each moves the truck about 0.3 to the right
constexpr float kDragPixels = 60;
// Smaller sideways changes are not taken for the truck's answer to a drag.
constexpr float kMovedSideways = 1e-3f;  // world units

bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Frames of the real loop's timing: the time that passed, held to the target frame rate.
class PacedFrames {
public:
    explicit PacedFrames(WindowedGame& game) : game(game) {}
    // Each frame is given the measured length of the one before it, pacing wait included; the
    // first has none and takes 1/60 s.
    void Next() {
        game.Frame(frameTime, false);
        pacer.Wait(game.scene().display.targetFrameRate);
        const Clock::time_point now = Clock::now();
        frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        ++count;
    }
    template <class Done>
    bool Until(Done done, int maxFrames) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all.
        for (int i = 0; i < maxFrames && !done(); ++i) Next();
        return done();
    }
    int count = 0;

private:
    using Clock = std::chrono::steady_clock;
    WindowedGame& game;
    engine::FramePacer pacer;
    Clock::time_point last = Clock::now();
    float frameTime = 1.0f / 60.0f;
};

}  // namespace

void MeasureWindowPlay(const BenchSetup& setup, Report& report) {
    const std::vector<std::string> keys = {"drawCallsPeak", "drawCallsPeakSymbols", "allocsPerFrameWindow",
                                           "peakRssWindowPlayMiB", "windowOverBareMiB"};
    // These figures come from the same run, so a failure before its results are read fails them
    // together.
    const auto failAll = [&](const std::string& why) {
        for (const std::string& key : keys) report.Fail(key, why);
    };
    if (!HaveDisplay()) {
        failAll("no display; run under Xvfb, as make bench does");
        return;
    }
    char self[4096] = {};
    // `readlink` adds no terminator. Reading one byte less than the zeroed buffer holds leaves a
    // zero at the end.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        failAll("cannot find the report's own program to run it in a window");
        return;
    }
    // The process id in the name keeps two reports running at once from sharing a file.
    const std::string file = (std::filesystem::temp_directory_path() / fmt::format("huehauler-bench-window-{}", getpid())).string();
    std::string error;
    // Played as a player meets it after the first launch, whose compiled shader programs the game
    // keeps in its data folder: a short launch of the game makes them first.
    TemporaryFolder folder;
    const std::optional<ChildRun> firstLaunch =
        RunChild({setup.buildFolder + "/huehauler", "--data-dir", folder.path(), "--quit-after", "1"}, {}, &error);
    if (!firstLaunch || firstLaunch->exitStatus != 0) {
        failAll(firstLaunch ? fmt::format("the game's first launch exited with {}: {}", firstLaunch->exitStatus,
                                          firstLaunch->outputTail)
                            : error);
        return;
    }
    // Uses the data folder of the first launch, so the shader programs kept there are found again.
    const std::optional<ChildRun> run = RunChild(
        {self, "--build-dir", setup.buildFolder, "--data-dir", folder.path(), "--play-in-window", file}, {}, &error);
    std::optional<WindowPlayFigures> seen;
    if (run && run->exitStatus == 0) seen = ReadWindowPlay(file, &error);
    // Removed whether or not the figures could be read, so no result file stays behind.
    std::filesystem::remove(file);
    if (!seen) {
        // A bad exit status has its own text because `error` is not set for it; otherwise `error`
        // comes from the launch or from reading the file.
        failAll(run && run->exitStatus != 0 ? fmt::format("the window run exited with {}: {}", run->exitStatus, run->outputTail)
                                            : error);
        return;
    }
    const std::string played = fmt::format("over {} levels: every prebuilt level index with colour symbols off, then on",
                                           seen->levelsPlayed);
    report.Set("drawCallsPeak", seen->drawCallsPeak, fmt::format("busiest frame of play {}, at {}", played, seen->drawCallsPeakAt));
    report.Set("drawCallsPeakSymbols", seen->drawCallsPeakSymbols,
               fmt::format("busiest frame of play with colour symbols on, at {}", seen->drawCallsPeakSymbolsAt));
    report.Set("allocsPerFrameWindow", seen->allocsPerFrame, seen->allocsDetail + "; window frames: events, frame, render, swap");
    report.Set("peakRssWindowPlayMiB", run->peakRssMiB,
               fmt::format("the game in a window {}; the peak was reached at {}", played, seen->memoryPeakAt));

    // Measured last, so a failure here costs only the difference; the figures above are already
    // set.
    const std::optional<ChildRun> bare =
        RunChild({setup.buildFolder + "/huehauler-bare-window", std::to_string(kBareWindowFrames)}, {}, &error);
    if (!bare || bare->exitStatus != 0 || bare->peakRssMiB <= 0) {
        report.Fail("windowOverBareMiB", bare ? "the bare window failed: " + bare->outputTail : error);
        return;
    }
    // A peak of 180 MiB against 60 MiB for the bare window gives 120.
    report.Set("windowOverBareMiB", run->peakRssMiB - bare->peakRssMiB,
               fmt::format("peakRssWindowPlayMiB less the bare SDL2 + GL window of the same kind ({:.1f} MiB over {} "
                           "frames)",
                           bare->peakRssMiB, kBareWindowFrames));
}

void MeasureInputLatency(const BenchSetup& setup, Report& report) {
    if (!HaveDisplay()) {
        report.Fail("inputLatencyFrames", "no display; run under Xvfb, as make bench does");
        return;
    }
    std::string error;
    auto game = WindowedGame::Open(setup.assetsFolder, setup.dataFolder, setup.seed, &error);
    if (!game) {
        report.Fail("inputLatencyFrames", error);
        return;
    }
    // Declared after the game, so it is destroyed first and waits for its xdotool processes while
    // the window still exists.
    PointerInjector pointer(game->window());
    if (!pointer.usable()) {
        report.Fail("inputLatencyFrames", "the window is not an X11 window, so no events can be injected");
        return;
    }
    engine::Scene& scene = game->scene();
    GameManager& flow = *game->headless().links().gameManager;
    const Player& truck = *game->headless().links().player;
    const engine::Input& input = scene.input;
    PacedFrames frames(*game);
    const auto truckX = [&] { return truck.transform().position().x; };

    std::vector<int> latencies;
    std::string failure;
    for (int trial = 0; trial < kLatencyTrials && failure.empty(); ++trial) {
        // A level may end between trials, so a new one is started when play is not under way. The
        // second wait has a condition that never holds, and so simply runs 20 frames.
        if (flow.state != GameManager::ApplicationState::Gameplay) {
            flow.SwitchToMainMenu();
            flow.StartGame();
            frames.Until([&] { return truck.state == Player::State::Moving; }, 60);
            frames.Until([] { return false; }, 20);
        }
        // The middle of the width and seven tenths of the way down: 720 by 1280 gives 360, 896.
        const int x = scene.display.width / 2, y = scene.display.height * 7 / 10;
        pointer.Press(x, y);
        // The event comes from another process, so it may take several frames to arrive; 120 is
        // the limit before the trial fails.
        if (!frames.Until([&] { return input.pointer.held; }, 120)) failure = "the press never arrived";
        // Still, until the sideways speed of any earlier drag has died away.
        frames.Until([&] { return std::fabs(truck.rb->velocity().x) < 1e-4f; }, 120);
        // Both starting points are read once the wait above is over and before the drag is sent,
        // so later changes are measured from there.
        const float startX = truckX();
        const float startPointer = input.pointer.position.x;
        // Always to the right: what is left of the last drag's sideways speed points that way,
        // and a drag against it would only stop it (the truck's reversal rule).
        pointer.MoveTo(x + static_cast<int>(kDragPixels), y);
        int arrived = -1, moved = -1;
        for (int i = 0; i < 120 && moved < 0; ++i) {
            frames.Next();
            // Counting starts when the window sees the pointer move, so the time xdotool takes to
            // start is not part of the latency. Both tests look at the same frame: arrival and
            // movement in frame 41 give 0, arrival in 41 and movement in 43 give 2.
            if (arrived < 0 && input.pointer.position.x != startPointer) arrived = frames.count;
            if (arrived >= 0 && std::fabs(truckX() - startX) > kMovedSideways) moved = frames.count;
        }
        if (arrived < 0) failure = "the drag never arrived";
        else if (moved < 0) failure = "the truck never moved sideways";
        else latencies.push_back(moved - arrived);
        pointer.Release();
        // Without this wait the next trial could mistake the old press, still held, for its own.
        frames.Until([&] { return !input.pointer.held; }, 120);
    }
    // One failed trial ends the loop and discards the latencies already collected, so the figure
    // is never based on part of the trials.
    if (!failure.empty() || latencies.empty()) {
        report.Fail("inputLatencyFrames", failure.empty() ? "no trial completed" : failure);
        return;
    }
    int worst = 0;
    std::string each;
    for (int l : latencies) {
        // The slowest drag is the figure: latencies of 1, 2 and 1 report 2, with all three listed
        // in the detail.
        worst = std::max(worst, l);
        each += (each.empty() ? "" : ", ") + std::to_string(l);
    }
    report.Set("inputLatencyFrames", worst,
               fmt::format("worst of {} drags injected with xdotool at 60 frames per second (each: {})", latencies.size(),
                           each));
}

}  // namespace bench
