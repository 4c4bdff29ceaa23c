/*
 * Starts the music, then disables itself so that later frames do not start it again.
 */
#include "game/effects/LaunchMusic.h"

#include "game/effects/SoundManager.h"

namespace game {

void LaunchMusic::FrameUpdate() {
    SoundManager::instance->PlayMusic();
    SetEnabled(false);
}

}  // namespace game
