/*
 * Lets a bot play a set number of levels without a window and reports each result as JSON.
 * Simulate refuses bad requests, builds the game, seeds it and attaches the optional recorder,
 * then leaves the frames to PlayLevels, which calls back with each result. Results go to standard
 * output and other messages to standard error, so the output can be piped. The mode check, seed
 * choice and JSON line are shared with the replay code. Quitting the scene must come before the
 * exit status is chosen.
 */
#include "app/Simulate.h"

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/OutputFile.h"
#include "app/Replay.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppPaths.h"
#include "game/bot/Bot.h"
#include "game/bot/BotPlayer.h"
#include "game/bot/ResultWatcher.h"
#include "game/bot/SoakMonitor.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string_view DefeatReasonName(game::GameManager::DefeatReason reason) {
    switch (reason) {
        case game::GameManager::DefeatReason::None: return "None";
        case game::GameManager::DefeatReason::NoneBoxes: return "NoneBoxes";
        case game::GameManager::DefeatReason::HitObstacle: return "HitObstacle";
    }
    // Reached by a value outside the enum, so the JSON still gets a valid string.
    return "None";
}

std::optional<std::string> RefuseSimulation(const LaunchOptions& options) {
    if (auto conflict = ConflictingModes(options)) return conflict;
    // Passing this check is what lets Simulate dereference levelCount later without testing it
    // again.
    if (!options.levelCount) return std::string("--simulate needs --levels K, how many levels to play (K >= 1)");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ConflictingModes(const LaunchOptions& options) {
    // A replay counts as chosen when its file name is not empty. --simulate with --replay gives 2
    // and is refused; 0 or 1 passes.
    const int modes = int{options.simulate} + int{options.balance} + int{!options.replay.empty()};
    if (modes > 1) return std::string("choose one of --simulate, --replay and --balance");
    return std::nullopt;
}

// Without --seed, two calls may give different values, so a caller takes the seed once and reuses
// it.
std::uint64_t ChooseSeed(const LaunchOptions& options) { return options.seed.value_or(engine::Random::ClockSeed()); }

std::string ResultJson(const game::LevelResult& r) {
    // Doubled braces print as single ones. The game time keeps one decimal, so 48.66 becomes 48.7.
    return fmt::format(
        "{{\"level\": {}, \"levelIndex\": {}, \"result\": \"{}\", \"defeatReason\": \"{}\", \"scores\": {}, "
        "\"multiplier\": {}, \"finalScores\": {}, \"highScores\": {}, \"newRecord\": {}, \"boxesCollected\": {}, "
        "\"boxesLost\": {}, \"gameTime\": {:.1f}}}",
        r.level, r.levelIndex, r.victory ? "victory" : "defeat", DefeatReasonName(r.defeatReason), r.scores,
        r.multiplier, r.finalScores, r.highScores, r.newRecord, r.boxesCollected, r.boxesLost, r.gameTime);
}

std::optional<std::string> PlayLevels(engine::Scene& scene, game::Bot& bot, int levels,
                                      const std::function<void(const game::LevelResult&)>& onResult) {
    game::BotPlayer player(scene, bot);
    game::ResultWatcher watcher(scene);
    // Both conditions must hold to stop. With 2 levels asked for, the control shown after the
    // first does not end the loop, and neither does the second result until its own control
    // appears.
    while (watcher.levelsEnded() < levels || !game::BotPlayer::ContinueShown()) {
        scene.input.BeginFrame();
        // The bot acts after the input is reset for the frame and before the scene reads it; in
        // another order its taps could be lost or come late.
        player.BeforeFrame();
        scene.Frame(kFrame);
        if (auto result = watcher.AfterFrame()) onResult(*result);
        // The number of levels ended is also the index, from 0, of the one in progress: after 2
        // results the message names level 2, the third.
        if (watcher.SecondsSinceLastChange() > kLevelTimeLimit)
            return fmt::format("level {} did not end within {} s of game time", watcher.levelsEnded(), kLevelTimeLimit);
    }
    return std::nullopt;
}

int Simulate(const LaunchOptions& options, const char* programPath) {
    if (auto refusal = RefuseSimulation(options)) {
        std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
        return kExitBadRequest;
    }
    const std::string botName = options.bot.empty() ? "greedy" : options.bot;
    std::unique_ptr<game::Bot> bot = game::Bot::Make(botName);

    std::string folderError;
    // Tested ahead of the build so that an unusable folder gets its own message and status 1, not
    // the status for authored data.
    if (!options.dataDir.empty() && !engine::AppPaths::DataFolder(options.dataDir, &folderError)) {
        std::fprintf(stderr, "huehauler: %s\n", folderError.c_str());
        return 1;
    }
    GameApp game;
    if (auto error = game.Build(options, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", error->c_str());
        return kExitBadAuthoredData;
    }
    // Seeded after the build and before the first frame, as a replay of this run will be.
    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::Global().Seed(seed);
    // Must follow the seeding and precede the first frame, or the recording would not cover the
    // whole run.
    if (!options.record.empty() && !AttachRecorder(options.record, game, seed)) return kExitBadRequest;
    std::fprintf(stderr, "huehauler: simulating %d level(s) with the %s bot, seed %llu\n", *options.levelCount,
                 botName.c_str(), static_cast<unsigned long long>(seed));

    engine::Scene& scene = game.scene();
    const auto wallStart = std::chrono::steady_clock::now();
    game::SoakMonitor soak(scene, *options.levelCount);
    const std::optional<std::string> stuck = PlayLevels(scene, *bot, *options.levelCount, [&soak](const game::LevelResult& r) {
        const std::string line = ResultJson(r) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        // Levels count from 0, so adding 1 gives the number finished: level 0 reports 1.
        if (auto report = soak.AfterLevel(r.level + 1)) std::fprintf(stderr, "huehauler: %s\n", report->c_str());
    });
    scene.Quit();  // writes the --record file
    std::fprintf(stderr, "huehauler: %s\n", soak.EndLine().c_str());
    // Read after Quit, because the recorder's callback sets it then. A failed write outranks a
    // stuck level in the exit status, though the stuck message is then not printed.
    if (game.outputFailed) return kExitWriteFailed;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (stuck) {
        std::fprintf(stderr, "huehauler: %s\n", stuck->c_str());
        return 1;
    }
    std::fprintf(stderr, "huehauler: %.1f s of game time in %.2f s of wall time (%.0f game seconds per wall second)\n",
                 scene.time.time, wall, wall > 0 ? scene.time.time / wall : 0.0);
    return 0;
}

}  // namespace app
