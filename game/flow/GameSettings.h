// Global settings of the game: the player's vibration and steering-sensitivity choices, the
// authored box slide time, the debug switches and the culture of the multiplier labels.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "game/flow/NumberCulture.h"

namespace engine {
class GameObject;
}

namespace game {

class GameSettings final : public engine::Component {
public:
    static GameSettings* instance;

    // Haptic pops happen only while set ("Vibration" in the saved preferences).
    bool vibrationAllowed = true;
    // Factor on the truck's steering response, > 0 ("InputSens" in the saved preferences).
    float inputSensitivity = 1;
    // Boxes, gates and the truck carry their colour's symbol while set ("ColorSymbols").
    bool colorSymbols = false;
    // The physics rate the game is tuned for; the engine's fixed step is a project setting.
    std::int32_t physicsTicksPerSecond = 50;
    // Seconds a box takes to slide into its place in the tower, > 0.
    float boxTakingTime = 0.1f;
    // The device culture with "." as decimal separator, for the multiplier labels.
    NumberCulture customCulture;
    bool godMode = false;
    bool fastGamePlay = false;
    engine::GameObject* emptyObjectTemplate = nullptr;

    // Length of one haptic pop, milliseconds.
    static constexpr int kHapticPopMilliseconds = 15;

    // What the player feels: a collected box the short pop; a box of another colour two firm
    // knocks; a crash into a wall or a saw one hard hit that rumbles on; the crash at the finish
    // that launches the tower a quick rattle. Each is a vibration pattern (vibration and pause
    // lengths in milliseconds, alternating).
    enum class Haptic : std::uint8_t { Pop = 0, WrongBox = 1, Crash = 2, Finish = 3 };
    static std::span<const int> HapticPattern(Haptic kind);

    // customCulture = a copy of NumberCulture::Current() whose decimal separator is ".".
    void SetupCultureInfo();
    void InitialSetup();
    // The pattern of `kind`, only while vibrationAllowed is set at the moment of the call.
    void Vibrate(Haptic kind);
    void HapticPop() { Vibrate(Haptic::Pop); }
};

}  // namespace game
