// The level number as the player reads it on the menu, in play and at the result: the level
// index counted from one. A negative stored index plays the first level, so it reads as 1.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// "LEVEL 3" for the index 2.
std::string LevelNumberText(std::int32_t levelIndex);

}  // namespace game
