/*
 * Copies the pattern, raises negative lengths to 0 and passes it to the browser; an empty pattern
 * makes no call.
 */
#include "engine/platform/web/WebHaptics.h"

#include <algorithm>
#include <vector>

#include <emscripten/html5.h>

namespace engine {

void WebHaptics::Vibrate(std::span<const int> pattern) {
    std::vector<int> lengths(pattern.begin(), pattern.end());
    for (int& length : lengths) length = std::max(length, 0);
    if (!lengths.empty()) emscripten_vibrate_pattern(lengths.data(), static_cast<int>(lengths.size()));
}

}  // namespace engine
