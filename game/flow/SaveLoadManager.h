// Keeps the player's progress and settings in the scene's preferences store. It holds no copy of
// them: Load copies each stored value into the component that uses it, Save reads them back.
//
// Keys, as stored, and the value a missing key gives:
//   "Music", "Sounds", "Vibration"  integer 1/0 (only 1 reads as true)   missing: true
//   "SmoothCamera", "ColorSymbols"  integer 1/0                          missing: false
//   "SteerHintShown"                integer 1/0 (the player has steered)  missing: false
//   "MusicVolume", "InputSens"      float (not finite reads as missing)  missing: 1.0
//   "LevelIndex", "HighScores"      integer                              missing: 0
//   "GameData"                      only ever deleted
// A stored value of another type (or a float that is not finite) reads as missing, with one log
// line, and the file is copied aside first. "InputSens" is brought within the settings slider's
// range and a "LevelIndex" that is none of the levels is taken as read, each with one log line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class SaveLoadManager final : public engine::Component {
public:
    // Records of an older save format; nothing builds, writes or reads them any more.
    struct SawData {
        std::int32_t i = 0;
        std::int32_t s = 0;
        std::vector<std::int32_t> shSts;
        std::int32_t cSh = 0;
        std::vector<std::int32_t> uLvls;
    };
    struct GameData {
        std::int32_t lsi = 0;
        std::vector<SawData> sawsData;
    };

    static constexpr std::string_view kSounds = "Sounds";
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kMusicVolume = "MusicVolume";
    static constexpr std::string_view kVibration = "Vibration";
    static constexpr std::string_view kInputSens = "InputSens";
    static constexpr std::string_view kSmoothCamera = "SmoothCamera";
    static constexpr std::string_view kColorSymbols = "ColorSymbols";
    static constexpr std::string_view kSteerHintShown = "SteerHintShown";
    static constexpr std::string_view kLevelIndex = "LevelIndex";
    static constexpr std::string_view kHighScores = "HighScores";
    static constexpr std::string_view kGameData = "GameData";

    static SaveLoadManager* instance;

    bool clearForNewVersion = false;
    bool showDebugInfo = false;

    // Reads the store's file, then every key in the fixed order into the live fields. It starts
    // or redraws nothing: the screens show the values because start-up sets them up afterwards.
    void Load();
    // Writes every key from the live fields, then flushes the store to its file.
    void Save();
    // Removes "GameData" if present; no flush of its own.
    void DeleteGameData();

    // Save, once start-up has linked this manager.
    void OnQuit() override;

private:
    GameData gameData;
};

}  // namespace game
