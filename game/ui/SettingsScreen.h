// The player's settings: sound effects, music and vibration on or off, the music volume, the
// steering sensitivity, the smooth camera and the colour symbols. The controls mirror the live settings once at
// start-up; from then on every change goes straight into the live value the rest of the game
// reads. The screen never writes the preferences store: the next save (after a won level, at
// quit) stores what it changed.
//
// The two value labels use the device's number culture and the pattern "0.##": at least one
// integer digit, at most two decimals, trailing zeros dropped (1, 1.25, 0.33; 0,33 where the
// device writes decimals with a comma).
#pragma once

#include <string>

#include "game/ui/UiScreen.h"

namespace engine {
class GameObject;
class Slider;
class TextLabel;
class Toggle;
}  // namespace engine

namespace game {

class SettingsScreen final : public UiScreen {
public:
    static SettingsScreen* instance;

    // Authored references.
    engine::Toggle* soundsToggle = nullptr;
    engine::Toggle* musicToggle = nullptr;
    engine::Toggle* vibrationToggle = nullptr;
    engine::GameObject* easyModeMarker = nullptr;  // no operation switches it
    engine::GameObject* hardModeMarker = nullptr;  // no operation switches it
    engine::Slider* sensSlider = nullptr;
    engine::TextLabel* sensLabel = nullptr;
    engine::Slider* musicVolumeSlider = nullptr;
    engine::TextLabel* musicVolumeLabel = nullptr;
    engine::Toggle* smoothCameraToggle = nullptr;
    engine::Toggle* colorSymbolsToggle = nullptr;

    // Once at start-up, after the saved settings are loaded: every control takes its live value
    // (without telling its change handler), then the labels are written.
    void InitialSetup();
    void SetupToggle_Sound();
    void SetupToggle_Music();
    void SetupToggle_Vibration();
    void SetupToggle_SmoothCamera();
    void SetupToggle_ColorSymbols();
    void SetupSlider_Sensitivity();
    void SetupSlider_MusicVolume();

    // Change handlers the controls are bound to. The slider handlers read their own slider.
    void ChangeToggle_Sound(bool isOn);
    // Off stops a playing track at once; on only sets the flag (no track starts here).
    void ChangeToggle_Music(bool isOn);
    void ChangeToggle_Vibration(bool enabled);
    void ChangeSlider_Sensitivity();
    void ChangeSlider_MusicVolume();
    void ChangeToggle_SmoothCamera(bool enabled);
    void ChangeToggle_ColorSymbols(bool enabled);

    void RefreshSensLabel();
    // Shows the volume read back from the music source, so it is always what the source holds.
    void RefreshMusicVolumeLabel();

    // "0.##" in the device's number culture.
    static std::string FormatSettingValue(float value);
};

}  // namespace game
