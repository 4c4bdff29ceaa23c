#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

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

void SdlHaptics::Vibrate(int milliseconds) {
    if (!device || milliseconds <= 0) return;
    SDL_HapticRumblePlay(device, 1.0f, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
