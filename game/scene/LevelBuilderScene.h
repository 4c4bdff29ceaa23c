// The level's part of the scene: the game colours, the pool templates of the level objects,
// and the one Level object with the objects every level reuses (road, finish zone with the
// speed arrows and the finish label, final obstacle, final wall), linked to the test and
// randomized patterns made before it. Reads [[colors]], [level] and [finish] of scene.toml.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

// Needs the patterns in ctx.links, and hands the effect manager (made before it) the materials
// it animates: road, speed arrows, the zone row and its default colour. Fills
// ctx.links.gameColors and ctx.links.level; problems are left in ctx.config for the caller.
Level& BuildLevel(GameSceneContext& ctx);

}  // namespace game
