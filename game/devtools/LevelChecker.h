// The level designer's proof that a built level can be passed: every run of walls and saws the
// level placed, read from the placed objects themselves, is swept by `Passability` at every
// arrival moment and speed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/level/Passability.h"

namespace game {

class Level;

struct BlockedRun {
    std::vector<std::string> zones;  // "4 Saw", "5 SomeWalls": sequence index and kind of each zone in the run
    float zFrom = 0, zTo = 0;        // the run's obstacles, first to last
    Blockage blockage;
};

struct LevelCheck {
    int runs = 0;  // runs swept
    std::optional<BlockedRun> blocked;  // the first run that closes the road, if any
};

// `level` must be built to its finish area and carry its `passability`.
LevelCheck CheckLevel(const Level& level);

}  // namespace game
