// Vibration through SDL's haptic API: the first haptic device with a simple rumble, opened when
// the program starts. Where there is none (most desktops) every call does nothing, silently.
#pragma once

#include "engine/core/Scene.h"

struct _SDL_Haptic;

namespace engine {

class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Full-strength rumble for `milliseconds` (> 0); nothing without a device.
    void Vibrate(int milliseconds) override;
    bool available() const { return device != nullptr; }

private:
    _SDL_Haptic* device = nullptr;
    bool subsystem = false;
};

}  // namespace engine
