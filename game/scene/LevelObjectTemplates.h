// The game colours and the pool templates of everything the level places: "Box", "ColorChanger",
// "Wall", "Saw" and "MultiplierZone". Each template is a level object with its parts, collider
// and tag ("Box", "ColorChanger", "Wall", "Saw"; the zone trigger is untagged). Pivots sit on
// the ground, so an object placed at y = 0 stands on the road.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

struct LevelLooks;

// Reads [[colors]]: at least four, names and symbols unique, each a name, a light tint `color`
// (environment, particles), the `materialColor` that paints objects and a `symbol`. The colours
// and their materials are owned by ctx.assets; fills ctx.links.gameColors in authored order.
void BuildGameColors(GameSceneContext& ctx);
// Registers the five templates; the pools themselves are made by the loader at start-up.
void RegisterLevelObjectTemplates(GameSceneContext& ctx, const LevelLooks& looks);

}  // namespace game
