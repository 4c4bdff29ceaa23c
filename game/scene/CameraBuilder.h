// The camera rig, made from the [camera] table of scene.toml:
//   CameraRig   CameraHolder and the Animator that plays "SmallShake" and "BigShake"
//     Pivot     the part the shakes move, so the rig's own pose stays the game's
//       Camera  the main camera (engine::Camera) with the Cam metrics
// The rig starts in its start pose under the truck's camera rotator, as the switch to the main
// menu leaves it, so a start straight into play has a working camera too.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace game {

// Makes the rig and fills ctx.links.cameraHolder, cam and mainCamera. Run after BuildTruck: the
// truck is the rig's first target. Problems go to ctx.config.
CameraHolder& BuildCamera(GameSceneContext& ctx);

}  // namespace game
