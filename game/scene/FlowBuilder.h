// The game flow's part of the scene: the managers object with the game flow, the settings,
// the save/load manager and the analytics hooks ([settings]), made first; and the loader with
// its references and the pool sizes ([loader], [pools]), made last once every manager, the
// truck, the level, the patterns and the colours exist (it also hands those to the game flow).
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildFlowManagers(GameSceneContext& context);
// Reads the size of every registered pool template from [pools]; an entry naming no template
// is an error too, as it is most likely a misspelt name.
Loader& BuildLoader(GameSceneContext& context);

}  // namespace game
