/*
 * Each frame turns the application state into a wanted track and asks for it only when music is on
 * and another clip, or none, is playing.
 */
#include "game/effects/StateMusic.h"

#include "engine/audio/AudioSource.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"

namespace game {

void StateMusic::FrameUpdate() {
    switch (GameManager::instance->state) {
        case GameManager::ApplicationState::Menu: wantedTrack = menuTrack; break;
        case GameManager::ApplicationState::Gameplay: wantedTrack = drivingTrack; break;
        default: break;
    }
    SoundManager& sound = *SoundManager::instance;
    if (wantedTrack < 0 || !sound.musicEnabled) return;
    // Without this test PlayMusic would be called again on every frame.
    if (sound.musicIsPlaying() && sound.musicAS->clip() == sound.musicTrack(wantedTrack)) return;
    sound.PlayMusic(wantedTrack);
}

}  // namespace game
