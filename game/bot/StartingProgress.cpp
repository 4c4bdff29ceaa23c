/*
 * Copies the same eight progress and settings values between the live managers and a plain struct,
 * in both directions. A field added to Capture must be added to Apply too, or a replay would start
 * from a different state than the one recorded. Both reach the managers through the scene links,
 * so those must be filled in first.
 */
#include "game/bot/StartingProgress.h"

#include "engine/audio/AudioSource.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Loader.h"
#include "game/scene/GameSceneContext.h"

namespace game {

StartingProgress StartingProgress::Capture(const SceneLinks& links) {
    StartingProgress p;
    p.levelIndex = links.gameManager->levelIndex;
    p.highScores = links.gameManager->highScores;
    p.inputSensitivity = links.gameSettings->inputSensitivity;
    p.vibration = links.gameSettings->vibrationAllowed;
    p.sounds = links.soundManager->soundsEnabled;
    p.music = links.soundManager->musicEnabled;
    // The volume is held by the music's audio source, not by the sound manager, so Apply puts it
    // back through SetVolume.
    p.musicVolume = links.soundManager->musicAS->volume();
    p.smoothCamera = links.cameraHolder->smoothCamera;
    return p;
}

void StartingProgress::Apply(const SceneLinks& links) const {
    links.loader->loadPreferences = false;
    links.gameManager->levelIndex = levelIndex;
    links.gameManager->highScores = highScores;
    links.gameSettings->inputSensitivity = inputSensitivity;
    links.gameSettings->vibrationAllowed = vibration;
    links.soundManager->soundsEnabled = sounds;
    links.soundManager->musicEnabled = music;
    links.soundManager->musicAS->SetVolume(musicVolume);
    links.cameraHolder->smoothCamera = smoothCamera;
}

}  // namespace game
