// The level designer's view of a level: `huehauler --dump-level [--level-index N] [--seed S]
// [--pattern prebuilt|test|random]` builds the level a switch to the main menu prepares for
// that level index, builds on to the finish area and prints it as one JSON document on
// standard output (nothing else goes there; log lines go to standard error):
//   levelIndex, seed, pattern, zones (the whole sequence; the opening row is not in it),
//   startColor, boxDepth, objects (every placed object in placing order, world positions as
//   placed), finish (road, speed arrows, final obstacle and final wall z), lastBuiltZ.
#pragma once

#include "app/LaunchOptions.h"

namespace app {

// Exit status 0 with the document; 2 for a level index the pattern kind cannot play; 3 when the
// authored files do not load.
int DumpLevel(const LaunchOptions& options, const char* programPath);

}  // namespace app
