// The level designer's check: `huehauler --headless --check-levels [--pattern prebuilt|test|random]
// [--level-index N | --levels-from A --levels-to B] [--seeds K] [--seed S]` builds each level as
// --dump-level does, with each of the seeds S to S + K - 1 (S defaults to 1, K to 1), and proves
// every run of walls and saws in it passable at every arrival moment and forward speed
// (game/level/Passability.h). Without a level range a prebuilt check takes every authored
// pattern, a test or random check level index 0.
// One line goes to standard output: the summary when every run passes, else the level, seed,
// zones and z range of the first run that closes the road.
#pragma once

#include "app/LaunchOptions.h"

namespace app {

// Exit status 0 when every level passes; 1 naming the first blocked run; 2 for a wrong request;
// 3 when the authored files do not load.
int CheckLevels(const LaunchOptions& options, const char* programPath);

}  // namespace app
