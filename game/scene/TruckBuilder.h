// The player's truck, made from the [truck] table of scene.toml: a small forklift whose root
// carries the Player, its rigid body and one solid box collider. Under the root:
//   Body              bobs up and down; holds the painted chassis, the cab, the mast and
//     Fork            the painted fork, with the TowerBasePoint on its top face
//   Wheel FL, FR, RL, RR   pivots on the axles (the front two steer); the tyre art lies under each
//   CamRotator        at the root's origin; the camera rig hangs under it while the truck drives
// The root's pivot is on the road (y = 0), facing +z. The body floats without gravity a little
// above the road, so nothing but the game's own velocity and the obstacles moves it.
//
// One solid collider is enough for both kinds of contact: the engine reports road boxes, gates
// and the speed arrows (triggers) to it as trigger contacts and walls, saws and the final
// obstacle as physical ones. A second, trigger-only sensor would report every box twice.
#pragma once

#include "game/scene/GameSceneContext.h"

namespace engine {
class GameObject;
}

namespace game {

class ClickReceiver;

// Makes the truck and fills ctx.links.player. Run after the game colours exist (the truck is
// painted in the first one until the game flow picks a start colour). Problems go to ctx.config,
// among them a finalMaxSpeed not above minSpeed, which would make the launch strength undefined.
Player& BuildTruck(GameSceneContext& ctx);

// A touch-drag receiver on a UI element, tuned from [truck.clickReceiver].
ClickReceiver& AddClickReceiver(GameSceneContext& ctx, engine::GameObject& element);

}  // namespace game
