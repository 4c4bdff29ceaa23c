// Vibration through SDL's haptic API: the first haptic device with a simple rumble, opened when
// the program starts. Where there is none (most desktops) every call does nothing, silently.
// A rumble plays one pulse, so the pulses of a pattern after the first are started by Update,
// which the frame loop calls every frame: they start up to a frame late.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Scene.h"

struct _SDL_Haptic;

namespace engine {

class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Full-strength rumble pulses; nothing without a device.
    void Vibrate(std::span<const int> pattern) override;
    // Starts the pulses that are due.
    void Update();
    bool available() const { return device != nullptr; }

private:
    struct Pulse {
        std::uint64_t startMs;  // on SDL's millisecond clock
        int lengthMs;
    };
    void Play(int milliseconds);

    _SDL_Haptic* device = nullptr;
    bool subsystem = false;
    std::vector<Pulse> pending;  // in start order
};

}  // namespace engine
