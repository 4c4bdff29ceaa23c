#include "game/flow/GameSettings.h"

#include "engine/core/Scene.h"

namespace game {

GameSettings* GameSettings::instance = nullptr;

void GameSettings::SetupCultureInfo() {
    // A copy with every other property of the device culture: the device culture itself stays
    // as it is, so only the labels that pass customCulture write the point.
    const NumberCulture& device = NumberCulture::Current();
    customCulture = NumberCulture{".", device.groupSeparator};
}

void GameSettings::InitialSetup() { SetupCultureInfo(); }

std::span<const int> GameSettings::HapticPattern(Haptic kind) {
    static constexpr int kPop[] = {kHapticPopMilliseconds};
    static constexpr int kWrongBox[] = {40, 60, 40};
    static constexpr int kCrash[] = {120, 40, 220};
    static constexpr int kFinish[] = {25, 35, 25, 35, 25, 35, 80};
    switch (kind) {
        case Haptic::WrongBox: return kWrongBox;
        case Haptic::Crash: return kCrash;
        case Haptic::Finish: return kFinish;
        case Haptic::Pop: break;
    }
    return kPop;
}

void GameSettings::Vibrate(Haptic kind) {
    if (vibrationAllowed) scene().Vibrate(HapticPattern(kind));
}

}  // namespace game
