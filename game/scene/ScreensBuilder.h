// Builds the UI canvas from the [ui] table: every screen, the pause screen, the blocker, the
// fader and the score pop-up template (pool "ScoresPopup"), and the UI screen manager holding
// them (ctx.links.ui). Reads the effect and sound managers' links, so it runs after their
// builders.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildScreens(GameSceneContext& context);

}  // namespace game
