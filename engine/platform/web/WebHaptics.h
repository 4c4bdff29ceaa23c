// Vibration through the browser's Vibration API (navigator.vibrate). Browsers that lack it,
// or refuse it before the player has touched the page, ignore the call silently.
#pragma once

#include "engine/core/Scene.h"

namespace engine {

class WebHaptics final : public Haptics {
public:
    // One pulse of `milliseconds` (> 0; anything else does nothing).
    void Vibrate(int milliseconds) override;
};

}  // namespace engine
