// Builds the settings screen and the hidden debug menu into the places BuildScreens leaves for
// them on the UI canvas ("SettingsScreenLayer", "SecretMenuLayer"), binds the main menu's
// "SettingsButton" (opens the settings) and hidden "SecretMenuButton" (tap counting), adds the
// version label to the main menu, and makes the frame-rate overlay object "FPS" and the
// developer tools "PhotoMaker" and "MeshTesting", whose operations the debug menu offers.
//
// Reads [ui.settingsScreen] and [ui.debugMenu]. Runs after BuildScreens and BuildCamera (it
// reads ctx.links.ui and ctx.links.mainCamera) and before the loader, which takes
// ctx.links.settingsScreen; it fills the UI's settings-screen, debug-menu and version slots.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildSettingsAndDebugScreens(GameSceneContext& ctx);

}  // namespace game
