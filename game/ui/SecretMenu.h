// The hidden debug menu: a god-mode switch and a switch for the frame-rate overlay, whose
// object (`fps`, carrying FPSDisplay) it shows and hides. Opened by SecretMenuButton; closed by
// its own control or by UI::CloseAllScreen.
#pragma once

#include "game/ui/UiScreen.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

class SecretMenu final : public UiScreen {
public:
    // Authored references.
    engine::Toggle* toggle_GodMode = nullptr;
    engine::Toggle* toggle_FPS = nullptr;
    engine::GameObject* fps = nullptr;

    // Once at start-up: both toggles mirror their live state (without telling their handlers).
    void InitialSetup();
    void SetupToggle_GodMode();
    // On while the overlay's object is itself active.
    void SetupToggle_FPS();

    // Change handlers the toggles are bound to.
    void ChangeToggle_GodMode(bool enabled);
    void ChangeToggle_FPS(bool enabled);
};

}  // namespace game
