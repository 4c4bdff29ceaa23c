// Builds the world around the road from the [effects] table: sky, sea, fog sprites, the speed
// arrows' scrolling material, the multiplier zones' shared and blinking materials, the confetti,
// and the EffectManager holding them (ctx.links.effectManager).
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

void BuildEnvironment(GameSceneContext& context);

}  // namespace game
