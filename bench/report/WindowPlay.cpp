/*
 * Plays each level index in a real window and turns what was seen into a small text file, and
 * reads such a file back into figures. A single per-frame step drives everything: it sets the
 * colour symbols, runs the game with the bot, and on drawn frames feeds running peaks and totals
 * that the whole run shares. The writer puts a key, a number where there is one, and free text on
 * each line; the reader relies on that layout. A figure that was never measured is written as -1,
 * which the reader refuses.
 */
#include "report/WindowPlay.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/truck/Player.h"
#include "report/AllocationCounter.h"
#include "report/WindowedGame.h"

namespace bench {
namespace {

using game::GameManager;
using game::Player;

// 14400 frames, four minutes at 60 a second. It also bounds the wait for the menu, so a level that
// never ends cannot hang the run.
constexpr int kLevelFrames = 60 * 240;  // more than any level lasts
constexpr int kSteadyAfterFrames = 60;  // a level's first second settles its lists
// Works together with kPhaseFrames: drawn frames come ten apart, so one in three of them reads the
// memory.
constexpr int kMemoryEveryFrames = 30;
// A software renderer takes milliseconds a frame, and 22 levels are some 50000 frames. So the
// game's frame runs every frame, and the colour symbols setting goes off and on by turns every
// kPhaseFrames frames, each phase drawn once in its middle, after its decals have settled: each
// way, draw calls are seen three times a second over the same frames of play, which no moment of
// play (the flight lasts seconds) slips through.
constexpr int kPhaseFrames = 10;

// The kernel gives this mark in kB and never lowers it during normal running, so reading it now
// and then still catches a peak that fell between two readings. std::stod skips the padding before
// the number and stops at the unit. Without such a line the result is 0.
double HighWaterMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Starts at -1 so that even an offer of 0 is taken, and a value still at -1 means nothing was
// offered. On a tie the earlier moment stays.
struct Peak {
    int value = -1;
    std::string at;
    void Offer(int v, const std::string& where) {
        if (v <= value) return;
        value = v;
        at = where;
    }
};

const char* Moment(const GameManager& flow, const Player& truck) {
    if (flow.gameplayStage == GameManager::GameplayStage::FlyingBoxes) return "the flight";
    if (flow.gameplayStage == GameManager::GameplayStage::TappingAtSpeedArrows ||
        truck.state == Player::State::FinalAcceleration)
        return "the finish run";
    return "the road";
}

}  // namespace

// Levels run one after another in one game, so memory and totals build up over the whole run.
int PlayInWindow(const BenchSetup& setup, const std::string& file) {
    std::string error;
    auto game = WindowedGame::Open(setup.assetsFolder, setup.dataFolder, setup.seed, &error);
    if (!game) {
        std::fprintf(stderr, "huehauler-bench: %s\n", error.c_str());
        return 1;
    }
    HeadlessGame& headless = game->headless();
    GameManager& flow = headless.flow();
    const Player& truck = *headless.links().player;
    game::GameSettings& settings = *game::GameSettings::instance;
    const int levels = static_cast<int>(flow.buildPatterns.size());

    Peak draws[2], heapCalls;
    std::uint64_t steadyCalls = 0, steadyDriverCalls = 0, steadyFrames = 0;
    // Opening the game has already run a frame, so the mark starts from what start-up needed, and
    // only a later rise moves the named moment into play.
    double memory = HighWaterMiB();
    std::string memoryAt = "the main menu";
    std::uint64_t frameNumber = 0;
    // One frame of the level of `index`; `countable`: its heap calls count, if it is drawn.
    const auto frame = [&](int index, bool countable) {
        // Even phases have the symbols off, odd ones on. Frame 35, for example, is in phase 3, so
        // symbols are on, and it is drawn because 35 % 10 is 5.
        const std::uint64_t phase = frameNumber / kPhaseFrames;
        const bool symbols = phase % 2 == 1;
        settings.colorSymbols = symbols;
        const bool drawn = frameNumber % kPhaseFrames == kPhaseFrames / 2;
        ++frameNumber;
        // Driver calls are told apart only around a frame that will be counted, and this is
        // switched off again straight after it.
        TellDriverCalls(countable && drawn);
        const WindowedGame::HeapCalls calls = game->Frame(HeadlessGame::kFrame, true, drawn);
        TellDriverCalls(false);
        if (!drawn) return;
        const bool playing = flow.state == GameManager::ApplicationState::Gameplay;
        const std::string where = fmt::format("level index {}, {}", index, playing ? Moment(flow, truck) : "between levels");
        // frameNumber has already moved on, so drawn frames show 6, 16 and 26 modulo 30 here and
        // only the first passes. These readings fall on frames 5, 35, 65 and so on, which
        // alternate between symbols off and on.
        if (frameNumber % kMemoryEveryFrames < kPhaseFrames) {
            const double now = HighWaterMiB();
            // A rise of up to 0.05 MiB still raises the mark but is too small to rename the
            // moment.
            if (now > memory + 0.05) memoryAt = where + (symbols ? ", colour symbols on" : "");
            memory = std::max(memory, now);
        }
        // Frames between levels count for memory only, not for draw calls or heap calls.
        if (!playing) return;
        draws[symbols ? 1 : 0].Offer(game->renderer().drawCalls(), where);
        if (!countable) return;
        // The driver's calls are part of the total, so this unsigned difference cannot wrap.
        const std::uint64_t programCalls = calls.all - calls.driver;
        steadyCalls += programCalls;
        steadyDriverCalls += calls.driver;
        ++steadyFrames;
        heapCalls.Offer(static_cast<int>(programCalls), where + (symbols ? ", colour symbols on" : ""));
    };
    for (int index = 0; index < levels; ++index) {
        // Lets the game get back to its menu before the next index is set, without counting heap
        // calls on the way.
        for (int i = 0; i < kLevelFrames && flow.state != GameManager::ApplicationState::Menu; ++i) frame(index, false);
        flow.levelIndex = index;
        flow.SwitchToMainMenu();
        // Taken afresh for each index, so the loop below stops at the first level finished from
        // here on, whatever the count was before.
        const int end = headless.levelsFinished() + 1;
        int framesDriving = 0, framesInFlight = 0;
        for (int i = 0; i < kLevelFrames && headless.levelsFinished() < end; ++i) {
            // Counted before the frame runs and from zero for each index: the 61st driving frame
            // is the first steady one, and in flight the 31st.
            framesDriving += truck.state == Player::State::Moving ? 1 : 0;
            const bool flying = flow.gameplayStage == GameManager::GameplayStage::FlyingBoxes;
            framesInFlight += flying ? 1 : 0;
            // The first level warms up what play needs; after it, frames a second into the road
            // or half a second into the flight are steady.
            const bool steady = index > 0 && ((truck.state == Player::State::Moving && framesDriving > kSteadyAfterFrames) ||
                                              (flying && framesInFlight > kSteadyAfterFrames / 2));
            frame(index, steady);
        }
        std::fprintf(stderr, "played level index %d\n", index);
    }
    const double now = HighWaterMiB();
    if (now > memory + 0.05) memoryAt = "the last level";
    std::ofstream out(file, std::ios::trunc);
    out << "levels " << headless.levelsFinished() << '\n';
    out << "drawCallsPeak " << draws[0].value << ' ' << draws[0].at << '\n';
    out << "drawCallsPeakSymbols " << draws[1].value << ' ' << draws[1].at << '\n';
    // Gives -1 when no steady frame was seen, which avoids dividing by zero and makes the reader
    // reject the file rather than report a perfect 0.
    const auto perFrame = [&](std::uint64_t calls) {
        return steadyFrames ? static_cast<double>(calls) / static_cast<double>(steadyFrames) : -1.0;
    };
    out << "allocsPerFrameWindow " << perFrame(steadyCalls) << ' '
        << fmt::format("{} heap calls of the program in {} steady drawn frames of driving and flight (after each "
                       "level's first second, the first level left out){}. The GL driver made {:.0f} a frame "
                       "besides (not budgeted)",
                       steadyCalls, steadyFrames,
                       heapCalls.value > 0 ? fmt::format("; most in one frame {} at {}", heapCalls.value, heapCalls.at)
                                           : std::string(),
                       perFrame(steadyDriverCalls))
        << '\n';
    out << "memoryPeakAt " << memoryAt << '\n';
    // Closing flushes what is still buffered, so a failed write shows in the stream's state before
    // the exit status is chosen from it.
    out.close();
    return out ? 0 : 1;
}

// A file that cannot be opened gives no lines, so it ends in the same error as an incomplete one.
std::optional<WindowPlayFigures> ReadWindowPlay(const std::string& file, std::string* error) {
    std::ifstream in(file);
    WindowPlayFigures f;
    int seen = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        // Takes everything after the number, spaces included, since a moment such as "level index
        // 3, the road" is several words.
        const auto rest = [&] {
            std::string text;
            std::getline(words >> std::ws, text);
            return text;
        };
        if (key == "levels") {
            words >> f.levelsPlayed;
        } else if (key == "drawCallsPeak") {
            words >> f.drawCallsPeak;
            f.drawCallsPeakAt = rest();
        } else if (key == "drawCallsPeakSymbols") {
            words >> f.drawCallsPeakSymbols;
            f.drawCallsPeakSymbolsAt = rest();
        } else if (key == "allocsPerFrameWindow") {
            words >> f.allocsPerFrame;
            f.allocsDetail = rest();
        } else if (key == "memoryPeakAt") {
            f.memoryPeakAt = rest();
        } else {
            // Skips the count below, so an unknown line neither fails the read nor stands in for
            // one of the five expected.
            continue;
        }
        ++seen;
    }
    // The defaults in the struct are 0, so a negative figure can only come from the file itself,
    // where it marks something never measured.
    if (seen < 5 || f.allocsPerFrame < 0 || f.drawCallsPeak < 0 || f.drawCallsPeakSymbols < 0) {
        *error = "the window run wrote no complete figures to " + file;
        return std::nullopt;
    }
    return f;
}

}  // namespace bench
