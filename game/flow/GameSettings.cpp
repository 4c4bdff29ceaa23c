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

void GameSettings::HapticPop() {
    if (vibrationAllowed) scene().Vibrate(kHapticPopMilliseconds);
}

}  // namespace game
