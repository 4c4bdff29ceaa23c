#include "game/flow/SaveLoadManager.h"

#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SteerHint.h"
#include "game/ui/UI.h"

namespace game {
namespace {

// Only a stored 1 is true; a key of another type or value reads as false.
bool ReadFlag(const engine::Preferences& prefs, std::string_view key, bool whenMissing) {
    if (!prefs.HasKey(key)) return whenMissing;
    return prefs.GetInt(key, 0) == 1;
}

int ReadInt(const engine::Preferences& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) return 0;
    return prefs.GetInt(key, 0);
}

// A hand-edited file may hold a whole number, which is taken as that number; a value that is
// not a finite number (nan, inf, text) would poison volume and steering, so it reads as missing.
float ReadFloat(const engine::Preferences& prefs, std::string_view key, float whenMissing) {
    if (!prefs.HasKey(key)) return whenMissing;
    std::optional<float> value = prefs.FindFloat(key);
    if (!value)
        if (std::optional<int> whole = prefs.FindInt(key)) value = static_cast<float>(*whole);
    if (!value || !std::isfinite(*value)) {
        engine::Log::Warningf("SaveLoadManager: the stored \"{}\" is not a finite number; using {}.", key,
                              whenMissing);
        return whenMissing;
    }
    return *value;
}

int Flag(bool value) { return value ? 1 : 0; }

}  // namespace

SaveLoadManager* SaveLoadManager::instance = nullptr;

void SaveLoadManager::Load() {
    engine::Preferences& prefs = scene().preferences;
    prefs.Load();  // an unreadable file is kept aside with one log line; the store starts empty

    SoundManager& sound = *SoundManager::instance;
    GameSettings& settings = *GameSettings::instance;
    GameManager& flow = *GameManager::instance;
    sound.musicEnabled = ReadFlag(prefs, kMusic, true);
    sound.soundsEnabled = ReadFlag(prefs, kSounds, true);
    sound.musicAS->SetVolume(ReadFloat(prefs, kMusicVolume, 1.0f));
    settings.vibrationAllowed = ReadFlag(prefs, kVibration, true);
    settings.inputSensitivity = ReadFloat(prefs, kInputSens, 1.0f);
    CameraHolder::instance->smoothCamera = ReadFlag(prefs, kSmoothCamera, false);
    settings.colorSymbols = ReadFlag(prefs, kColorSymbols, false);
    UI::inGameUI->steerHint->dismissed = ReadFlag(prefs, kSteerHintShown, false);
    flow.levelIndex = ReadInt(prefs, kLevelIndex);
    flow.highScores = ReadInt(prefs, kHighScores);
}

void SaveLoadManager::Save() {
    engine::Preferences& prefs = scene().preferences;
    const SoundManager& sound = *SoundManager::instance;
    const GameSettings& settings = *GameSettings::instance;
    const GameManager& flow = *GameManager::instance;
    prefs.SetInt(kSounds, Flag(sound.soundsEnabled));
    prefs.SetInt(kMusic, Flag(sound.musicEnabled));
    prefs.SetFloat(kMusicVolume, sound.musicAS->volume());
    prefs.SetInt(kVibration, Flag(settings.vibrationAllowed));
    prefs.SetFloat(kInputSens, settings.inputSensitivity);
    prefs.SetInt(kSmoothCamera, Flag(CameraHolder::instance->smoothCamera));
    prefs.SetInt(kColorSymbols, Flag(settings.colorSymbols));
    prefs.SetInt(kSteerHintShown, Flag(UI::inGameUI->steerHint->dismissed));
    prefs.SetInt(kLevelIndex, flow.levelIndex);
    prefs.SetInt(kHighScores, flow.highScores);
    prefs.Save();
}

void SaveLoadManager::DeleteGameData() {
    engine::Preferences& prefs = scene().preferences;
    if (prefs.HasKey(kGameData)) prefs.DeleteKey(kGameData);
}

void SaveLoadManager::OnQuit() {
    // A quit before start-up linked this manager (and so before the store was read) would write
    // the authored values over the player's progress.
    if (instance != this) return;
    Save();
}

}  // namespace game
