// Builds the world around the road from the [effects] table: the sun and the distance haze, the
// sea, the sky backdrop with its horizon haze and fog sprites, the confetti, the multiplier
// zones' blinking material, and the EffectManager holding them (ctx.links.effectManager). The
// level builder hands the manager the materials it makes (speed arrows, shared zone material,
// road), so this runs before it.
//
// The sky and the confetti ride with the camera, which is made later: AttachEnvironmentToCamera
// hangs them under it once the camera rig exists.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildEnvironment(GameSceneContext& context);
// Run after the camera rig is built (it needs ctx.links.mainCamera).
void AttachEnvironmentToCamera(GameSceneContext& context);

}  // namespace game
