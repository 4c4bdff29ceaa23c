#include "engine/platform/web/WebHaptics.h"

#include <emscripten/html5.h>

namespace engine {

void WebHaptics::Vibrate(int milliseconds) {
    if (milliseconds > 0) emscripten_vibrate(milliseconds);
}

}  // namespace engine
