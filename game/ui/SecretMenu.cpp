/*
 * Carries two switches between the toggles and live state: the Setup methods read GameSettings and
 * the overlay object, and the Change methods write to them. No copy is kept here, so
 * GameSettings::instance must exist before InitialSetup.
 */
#include "game/ui/SecretMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameSettings.h"

namespace game {

void SecretMenu::InitialSetup() {
    SetupToggle_GodMode();
    SetupToggle_FPS();
}

void SecretMenu::SetupToggle_GodMode() { toggle_GodMode->SetIsOnWithoutNotify(GameSettings::instance->godMode); }

void SecretMenu::SetupToggle_FPS() { toggle_FPS->SetIsOnWithoutNotify(fps->activeSelf()); }

void SecretMenu::ChangeToggle_GodMode(bool enabled) { GameSettings::instance->godMode = enabled; }

void SecretMenu::ChangeToggle_FPS(bool enabled) { fps->SetActive(enabled); }

}  // namespace game
