// The invisible button that opens the debug menu after a quick series of taps. The first tap of
// a series only starts it (count 0); each tap less than kSeriesGap seconds of game time after
// the one before adds one, and the menu opens when the count reaches clicksToOpen, so on tap
// number clicksToOpen + 1. A longer pause starts a new series.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class SecretMenuButton final : public engine::Component {
public:
    // Taps closer together than this (seconds of game time, strictly less) continue a series.
    static constexpr float kSeriesGap = 0.66f;

    std::int32_t clicksToOpen = 0;              // authored; 0 opens on the first tap after a pause
    engine::GameObject* debugMenu = nullptr;    // authored: the debug menu's object
    bool closeOtherScreens = false;             // authored: UI::CloseAllScreen before opening
    float lastClickTime = 0;                    // game time of the previous tap, seconds
    std::uint8_t clicks = 0;                    // taps counted so far; wraps from 255 to 0

    // A new series whenever the button appears.
    void OnActivated() override { clicks = 0; }

    // Bound to the button's click.
    void IsClicked();
    // Closes the other screens when asked to, plays the small magic sound, shows the menu.
    void OpenDebugMenu();
};

}  // namespace game
