/*
 * Plays a vibration pattern as timed pulses on one rumble device. Vibrate turns the pattern into
 * start times in pending, and Update plays and drops those whose time has come; without a device
 * pending stays empty.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace engine {

SdlHaptics::SdlHaptics() {
    subsystem = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!subsystem) return;
    for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            device = h;
        else
            SDL_HapticClose(h);
    }
}

SdlHaptics::~SdlHaptics() {
    if (device) SDL_HapticClose(device);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Vibrate(std::span<const int> pattern) {
    // A new pattern replaces whatever was left of the previous one.
    pending.clear();
    if (!device) return;
    std::uint64_t at = SDL_GetTicks64();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int length = std::max(pattern[i], 0);
        // Even entries are pulses and odd ones pauses: {30, 50, 20} at time 1000 queues 30 ms at
        // 1000 and 20 ms at 1080.
        if (i % 2 == 0 && length > 0) pending.push_back({at, length});
        at += static_cast<std::uint64_t>(length);
    }
    Update();
}

void SdlHaptics::Update() {
    if (pending.empty()) return;
    const std::uint64_t now = SDL_GetTicks64();
    auto due = pending.begin();
    // A pulse whose time has passed is played; when several have (a long frame), only the last.
    while (due != pending.end() && due->startMs <= now) ++due;
    if (due != pending.begin()) Play(std::prev(due)->lengthMs);
    pending.erase(pending.begin(), due);
}

void SdlHaptics::Play(int milliseconds) {
    SDL_HapticRumblePlay(device, 1.0f, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
