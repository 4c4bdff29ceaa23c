// Builds the UI canvas from the [ui] table: every screen, the pause screen, the blocker, the
// fader and the console label, the UI screen manager holding them (ctx.links.ui), and the
// template of the pool "ScoresPopup".
//
// The canvas children draw in order, each over the ones before: main menu, result screens, the
// empty node "SettingsScreenLayer" (the settings screen's place), the blocker, the in-game
// display, the pause screen, the empty node "SecretMenuLayer" (the debug menu's place), the
// console and the fader. The main menu's "SettingsButton" and hidden "SecretMenuButton" are
// left unbound for the settings screen and the debug menu to bind.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildScreens(GameSceneContext& context);

}  // namespace game
