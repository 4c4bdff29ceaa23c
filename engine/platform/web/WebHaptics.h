// Vibration through the browser's Vibration API (navigator.vibrate, which takes the pattern as
// it is). Browsers that lack it, or refuse it before the player has touched the page, ignore the
// call silently.
#pragma once

#include "engine/core/Scene.h"

namespace engine {

class WebHaptics final : public Haptics {
public:
    void Vibrate(std::span<const int> pattern) override;
};

}  // namespace engine
