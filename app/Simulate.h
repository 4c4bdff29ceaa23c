// `huehauler --headless --simulate --levels K [--seed S] [--data-dir DIR] [--bot greedy|idle]
// [--record FILE]`: a bot plays K levels in a row through the real game flow (the main menu's
// start tap, the level, the result, the continue tap), in 1/60 s frames run as fast as they go.
// After each level one JSON line goes to standard output and nothing else does:
//   {"level": 0, "levelIndex": 0, "result": "victory", "defeatReason": "None", "scores": 31,
//    "multiplier": 2.4, "finalScores": 74, "highScores": 74, "newRecord": true,
//    "boxesCollected": 31, "boxesLost": 2, "gameTime": 48.7}
// level counts the levels of this run from 0, levelIndex is the level index played, finalScores
// is 0 for a defeat, gameTime is seconds of game time from the start of play to the result.
// Log lines, the seed, the soak report (game/bot/SoakMonitor.h: pool sizes, non-finite positions,
// resident memory) and the closing speed line go to standard error. With --data-dir the
// progress is saved there as in play; without, it starts fresh and stays in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"

namespace engine {
class Scene;
}
namespace game {
class Bot;
struct LevelResult;
}  // namespace game

namespace app {

// Exit status of a run whose command line asks for something it cannot do.
inline constexpr int kExitBadRequest = 2;
// Game seconds a level (or the menu before it) may take before the run is given up as stuck.
inline constexpr double kLevelTimeLimit = 900;

// Exit status 0; 2 for a wrong request; 3 when the authored files do not load; 1 when a level
// never ends.
int Simulate(const LaunchOptions& options, const char* programPath);

// One level's result as its JSON line, without the line end.
std::string ResultJson(const game::LevelResult& result);

// The message for a command line that asks for more than one of --simulate, --replay and
// --balance, or nothing.
std::optional<std::string> ConflictingModes(const LaunchOptions& options);

// The seed of a run: --seed, or one taken from the clock.
std::uint64_t ChooseSeed(const LaunchOptions& options);

// Frames of 1/60 s, the bot playing (BotPlayer), until `levels` levels have ended and the last
// one's continue control shows (so a victory's save has happened). Each result goes to
// `onResult` as it comes. Nothing, or the message of a level that did not end in time.
std::optional<std::string> PlayLevels(engine::Scene& scene, game::Bot& bot, int levels,
                                      const std::function<void(const game::LevelResult&)>& onResult);

}  // namespace app
