// Builds the SoundManager (ctx.links.soundManager) with its sources and the clips it plays,
// synthesised at start-up from the recipes of the [sound] table. A sound id table with fewer
// than the seven clips the game plays is an authoring error.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildSound(GameSceneContext& context);

}  // namespace game
