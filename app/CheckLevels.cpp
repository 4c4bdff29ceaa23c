/*
 * Builds levels one by one and has the level checker look for a run of walls and saws that closes
 * the road. CheckLevels first builds the game once to learn the default range, then goes through
 * the seeds and, within each seed, through the level indices. The first blocked run or failed
 * build ends the check with its own exit status. Verdicts go to standard output, while refusals
 * and build errors go to standard error.
 */
#include "app/CheckLevels.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/DumpLevel.h"
#include "app/GameApp.h"
#include "app/Simulate.h"
#include "game/devtools/LevelChecker.h"
#include "game/level/Level.h"
#include "game/scene/GameSceneContext.h"

namespace app {
namespace {

// A fixed default, so checks without --seed start from the same seed each time.
constexpr std::uint64_t kFirstSeed = 1;

// Both ends are included.
struct LevelRange {
    int first = 0, last = 0;
};

// Returns the first reason to refuse, or nothing. The rule that both ends of a range come together
// must stay ahead of the comparison, which reads levelsTo once levelsFrom is there.
std::optional<std::string> RefuseCheck(const LaunchOptions& options) {
    if (options.dumpLevel || options.simulate || options.balance || !options.replay.empty())
        return std::string("--check-levels runs alone: drop --dump-level, --simulate, --replay and --balance");
    if (options.levelIndex && (options.levelsFrom || options.levelsTo))
        return std::string("choose one of --level-index N and --levels-from A --levels-to B");
    if (options.levelsFrom.has_value() != options.levelsTo.has_value())
        return std::string("--levels-from A and --levels-to B go together");
    if (options.levelsFrom && *options.levelsTo < *options.levelsFrom)
        return fmt::format("--levels-to {} is below --levels-from {}", *options.levelsTo, *options.levelsFrom);
    return std::nullopt;
}

// Explicit indices win over the default. Without them, a --pattern decides before the authored
// pattern type does: 12 authored patterns give 0 to 11 when prebuilt, and a test or random
// sequence gives index 0 alone.
LevelRange RangeOf(const LaunchOptions& options, const game::SceneLinks& links) {
    if (options.levelIndex) return {*options.levelIndex, *options.levelIndex};
    if (options.levelsFrom) return {*options.levelsFrom, *options.levelsTo};
    const bool prebuilt = options.pattern.empty() ? links.usedPatternType == game::Level::UsedBuildPattern::PreBuiltPatterns
                                                  : options.pattern == "prebuilt";
    return {0, prebuilt ? static_cast<int>(links.buildPatterns.size()) - 1 : 0};
}

std::string PatternName(const LaunchOptions& options) { return options.pattern.empty() ? "authored" : options.pattern; }

}  // namespace

int CheckLevels(const LaunchOptions& options, const char* programPath) {
    if (auto refusal = RefuseCheck(options)) {
        std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
        return kExitBadRequest;
    }
    // Declared outside the block because it outlives the game built there. That game is destroyed
    // before the first level is built, so nothing may keep a reference into its links.
    LevelRange range;
    {
        // The authored patterns decide the default range.
        GameApp authored;
        if (auto error = authored.Build(options, programPath)) {
            std::fprintf(stderr, "huehauler: %s\n", error->c_str());
            return kExitBadAuthoredData;
        }
        range = RangeOf(options, authored.links());
    }
    const std::uint64_t firstSeed = options.seed.value_or(kFirstSeed);
    const int seeds = options.seeds.value_or(1);
    int levels = 0, runs = 0;
    for (int s = 0; s < seeds; ++s) {
        // With --seed 5 and --seeds 3 the levels are built with seeds 5, 6 and 7.
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(s);
        for (int levelIndex = range.first; levelIndex <= range.last; ++levelIndex) {
            // A new game for each pair of seed and index, so no scene is carried over from the
            // level before.
            GameApp game;
            if (auto failure = BuildWholeLevel(game, options, programPath, seed, levelIndex)) {
                std::fprintf(stderr, "huehauler: %s\n", failure->message.c_str());
                return failure->exitStatus;
            }
            const game::LevelCheck check = game::CheckLevel(*game.links().level);
            // Counts builds and not indices: 12 levels with 3 seeds are reported as 36.
            ++levels;
            runs += check.runs;
            if (const auto& blocked = check.blocked) {
                std::string zones;
                // The separator goes in front of each name but the first, as in "A, B".
                for (const std::string& zone : blocked->zones) zones += (zones.empty() ? "" : ", ") + zone;
                std::printf(
                    "check-levels: level index %d (%s pattern), seed %llu: no way through zones %s, z %.1f to %.1f "
                    "(arriving at saw phase %.2f rad at speed %.2f, closed at z %.1f)\n",
                    levelIndex, PatternName(options).c_str(), static_cast<unsigned long long>(seed), zones.c_str(),
                    blocked->zFrom, blocked->zTo, blocked->blockage.phase, blocked->blockage.speed, blocked->blockage.z);
                return 1;
            }
        }
    }
    std::printf("check-levels: %d level(s) of the %s pattern, level indices %d to %d, seeds %llu to %llu: all %d runs "
                "of walls and saws passable at every arrival moment and speed\n",
                levels, PatternName(options).c_str(), range.first, range.last,
                static_cast<unsigned long long>(firstSeed), static_cast<unsigned long long>(firstSeed + seeds - 1), runs);
    return 0;
}

}  // namespace app
