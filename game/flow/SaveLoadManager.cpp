#include "game/flow/SaveLoadManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/SteerHint.h"
#include "game/ui/UI.h"

namespace game {
namespace {

// Reads stored values for Load. A value that is there but cannot be used (of another type, not
// a finite number) gives the default, one log line, and a copy of the file kept aside, so a hand
// edit gone wrong is never lost when the next save writes the default over it.
class StoredValues {
public:
    explicit StoredValues(engine::Preferences& prefs) : prefs(prefs) {}

    // Only a stored 1 is true; another whole number reads as false.
    bool Flag(std::string_view key, bool whenMissing) {
        if (!prefs.HasKey(key)) return whenMissing;
        if (const std::optional<int> value = prefs.FindInt(key)) return *value == 1;
        Reject(key, "not a whole number", "false");
        return false;
    }

    int Int(std::string_view key) {
        if (!prefs.HasKey(key)) return 0;
        if (const std::optional<int> value = prefs.FindInt(key)) return *value;
        Reject(key, "not a whole number", "0");
        return 0;
    }

    // A hand-edited file may hold a whole number, which is taken as that number.
    float Float(std::string_view key, float whenMissing) {
        if (!prefs.HasKey(key)) return whenMissing;
        std::optional<float> value = prefs.FindFloat(key);
        if (!value)
            if (const std::optional<int> whole = prefs.FindInt(key)) value = static_cast<float>(*whole);
        if (value && std::isfinite(*value)) return *value;
        Reject(key, "not a finite number", fmt::format("{}", whenMissing));
        return whenMissing;
    }

private:
    void Reject(std::string_view key, std::string_view problem, std::string_view used) {
        if (!copy) copy = prefs.KeepCopy().value_or(std::string());
        engine::Log::Warningf("SaveLoadManager: the stored \"{}\" is {}; using {}{}.", key, problem, used,
                              copy->empty() ? std::string() : "; the file is kept as " + *copy);
    }

    engine::Preferences& prefs;
    std::optional<std::string> copy;  // set at the first rejected value; empty when none was made
};

// The slider's range is what the player can choose; a stored value beyond it (0 or below
// cannot steer at all) is brought back to its nearest end.
float WithinSliderRange(float sensitivity) {
    const engine::Slider* slider = SettingsScreen::instance ? SettingsScreen::instance->sensSlider : nullptr;
    if (!slider) return sensitivity;
    const float kept = std::clamp(sensitivity, slider->minValue(), slider->maxValue());
    if (kept != sensitivity)
        engine::Log::Warningf("SaveLoadManager: the stored \"{}\" {} is outside the slider's range [{}, {}]; using {}.",
                              SaveLoadManager::kInputSens, sensitivity, slider->minValue(), slider->maxValue(), kept);
    return kept;
}

// The game only ever stores the index of one of its levels. Another one is played as the
// level builder plays any index past the last (taken as read); this says so.
void ReportForeignLevelIndex(int levelIndex, std::size_t levels) {
    if (levels == 0 || (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < levels)) return;
    engine::Log::Warningf(
        "SaveLoadManager: the stored \"{}\" {} is not one of the levels 0 to {}; it plays as an index past the last.",
        SaveLoadManager::kLevelIndex, levelIndex, levels - 1);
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
    StoredValues stored(prefs);
    sound.musicEnabled = stored.Flag(kMusic, true);
    sound.soundsEnabled = stored.Flag(kSounds, true);
    sound.musicAS->SetVolume(stored.Float(kMusicVolume, 1.0f));
    settings.vibrationAllowed = stored.Flag(kVibration, true);
    settings.inputSensitivity = WithinSliderRange(stored.Float(kInputSens, 1.0f));
    CameraHolder::instance->smoothCamera = stored.Flag(kSmoothCamera, false);
    settings.colorSymbols = stored.Flag(kColorSymbols, false);
    UI::inGameUI->steerHint->dismissed = stored.Flag(kSteerHintShown, false);
    flow.levelIndex = stored.Int(kLevelIndex);
    if (prefs.HasKey(kLevelIndex)) ReportForeignLevelIndex(flow.levelIndex, flow.buildPatterns.size());
    flow.highScores = stored.Int(kHighScores);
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
