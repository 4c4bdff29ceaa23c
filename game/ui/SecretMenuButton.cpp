/*
 * Counts quick taps in IsClicked and shows the debug menu once enough have come.
 */
#include "game/ui/SecretMenuButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UI.h"

namespace game {

void SecretMenuButton::IsClicked() {
    const float now = static_cast<float>(scene().time.time);
    if (now < lastClickTime + kSeriesGap)
        ++clicks;  // unsigned 8-bit: 255 wraps to 0
    else
        clicks = 0;
    lastClickTime = now;
    if (clicks >= clicksToOpen) {
        // The series goes on after opening: with clicksToOpen 3 the menu opens on tap 4, and again
        // on tap 7 if the taps stay quick.
        clicks = 0;
        OpenDebugMenu();
    }
}

void SecretMenuButton::OpenDebugMenu() {
    // This hides the debug menu too, so it must come before the menu is shown.
    if (closeOtherScreens) UI::CloseAllScreen();
    SoundManager& sound = *SoundManager::instance;
    sound.PlaySound(sound.soundMagicSmall(), 1.0f, false);
    debugMenu->SetActive(true);
}

}  // namespace game
