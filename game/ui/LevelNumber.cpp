#include "game/ui/LevelNumber.h"

#include <algorithm>

#include <fmt/format.h>

namespace game {

std::string LevelNumberText(std::int32_t levelIndex) {
    // Wide enough that the highest stored index still counts on to its number.
    const std::int64_t number = std::max<std::int64_t>(levelIndex, 0) + 1;
    return fmt::format("LEVEL {}", number);
}

}  // namespace game
