// The level designer's view of a level: `huehauler --dump-level [--level-index N] [--seed S]
// [--pattern prebuilt|test|random]` builds the level a switch to the main menu prepares for
// that level index, builds on to the finish area and prints it as one JSON document on
// standard output (nothing else goes there; log lines go to standard error):
//   levelIndex, seed, pattern, zones (the whole sequence; the opening row is not in it),
//   startColor, boxDepth, objects (every placed object in placing order, world positions as
//   placed), finish (road, speed arrows, final obstacle and final wall z), lastBuiltZ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"

namespace app {

struct LevelBuildFailure {
    int exitStatus = 0;  // 2: a level index the pattern kind cannot play; 3: the files do not load
    std::string message;
};

// Builds `game` as --dump-level shows it: seeded with `seed` before the build, the real start-up
// with `levelIndex` instead of the saved one (and the pattern kind of options.pattern), then on
// to the finish area.
std::optional<LevelBuildFailure> BuildWholeLevel(GameApp& game, const LaunchOptions& options, const char* programPath,
                                                 std::uint64_t seed, int levelIndex);

// Exit status 0 with the document; 2 for a level index the pattern kind cannot play; 3 when the
// authored files do not load.
int DumpLevel(const LaunchOptions& options, const char* programPath);

}  // namespace app
