/*
 * Pairs a Setup method, which copies a live value into its control, with a Change method, which
 * copies the control's value back. The live values belong to GameSettings, to SoundManager with
 * its music source, and to CameraHolder, so all three instances must exist before InitialSetup
 * runs. The slider labels are written from the live value and not from the slider, so each is
 * refreshed after the value is stored.
 */
#include "game/ui/SettingsScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/NumberCulture.h"

namespace game {

SettingsScreen* SettingsScreen::instance = nullptr;

void SettingsScreen::InitialSetup() {
    SetupToggle_Sound();
    SetupToggle_Music();
    SetupToggle_Vibration();
    SetupToggle_SmoothCamera();
    SetupToggle_ColorSymbols();
    SetupSlider_Sensitivity();
    SetupSlider_MusicVolume();
}

// The set-up mirrors without notifying: a handler would write the value back, and a slider
// would first clamp it to its range, replacing a saved value outside it.
void SettingsScreen::SetupToggle_Sound() { soundsToggle->SetIsOnWithoutNotify(SoundManager::instance->soundsEnabled); }

// Mirrors the flag, not whether a track is playing: music can be enabled while the source is
// silent.
void SettingsScreen::SetupToggle_Music() { musicToggle->SetIsOnWithoutNotify(SoundManager::instance->musicEnabled); }

void SettingsScreen::SetupToggle_Vibration() {
    vibrationToggle->SetIsOnWithoutNotify(GameSettings::instance->vibrationAllowed);
}

void SettingsScreen::SetupToggle_SmoothCamera() {
    smoothCameraToggle->SetIsOnWithoutNotify(CameraHolder::instance->smoothCamera);
}

void SettingsScreen::SetupSlider_Sensitivity() {
    sensSlider->SetValueWithoutNotify(GameSettings::instance->inputSensitivity);
    // Setting the slider without notifying skips ChangeSlider_Sensitivity, which would otherwise
    // write the label, so it is written here.
    RefreshSensLabel();
}

void SettingsScreen::SetupSlider_MusicVolume() {
    musicVolumeSlider->SetValueWithoutNotify(SoundManager::instance->musicAS->volume());
    RefreshMusicVolumeLabel();
}

// Sets the flag only; a sound that is already playing is not stopped here, unlike the music below.
void SettingsScreen::ChangeToggle_Sound(bool isOn) { SoundManager::instance->soundsEnabled = isOn; }

void SettingsScreen::ChangeToggle_Music(bool isOn) {
    SoundManager& sound = *SoundManager::instance;
    sound.musicEnabled = isOn;
    // The flag alone would leave the current track running, so the source is stopped as well.
    if (!isOn && sound.musicAS->isPlaying()) sound.musicAS->Stop();
}

void SettingsScreen::ChangeToggle_Vibration(bool enabled) { GameSettings::instance->vibrationAllowed = enabled; }

void SettingsScreen::ChangeSlider_Sensitivity() {
    // Must come before the refresh, which reads the setting; the other way round the label would
    // trail the slider by one change.
    GameSettings::instance->inputSensitivity = sensSlider->value();
    RefreshSensLabel();
}

void SettingsScreen::ChangeSlider_MusicVolume() {
    SoundManager::instance->musicAS->SetVolume(musicVolumeSlider->value());
    RefreshMusicVolumeLabel();
}

void SettingsScreen::ChangeToggle_SmoothCamera(bool enabled) { CameraHolder::instance->smoothCamera = enabled; }

void SettingsScreen::SetupToggle_ColorSymbols() {
    colorSymbolsToggle->SetIsOnWithoutNotify(GameSettings::instance->colorSymbols);
}

void SettingsScreen::ChangeToggle_ColorSymbols(bool enabled) { GameSettings::instance->colorSymbols = enabled; }

void SettingsScreen::RefreshSensLabel() { sensLabel->text = FormatSettingValue(GameSettings::instance->inputSensitivity); }

void SettingsScreen::RefreshMusicVolumeLabel() {
    musicVolumeLabel->text = FormatSettingValue(SoundManager::instance->musicAS->volume());
}

// The 2 is the largest number of decimals, so 0.5 stays at one decimal and 1 shows none.
std::string SettingsScreen::FormatSettingValue(float value) { return NumberCulture::Current().FormatUpTo(value, 2); }

}  // namespace game
