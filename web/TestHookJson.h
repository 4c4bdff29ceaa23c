// The game's state as one line of JSON, for the browser test hook (window.huehauler.state()):
//   {"frame":N,"state":"Menu","stage":"GoingAlongRoad","player":"Stand",
//    "truck":{"x":0,"y":0,"z":0},"levelIndex":0,"scores":0,"highScores":0,
//    "pointerHeld":false,"display":{"width":W,"height":H}}
// "state" is the game manager's application state (None, Menu, Animation, Gameplay, Victory,
// Defeat); the truck's position is in world units. Parts not built yet read as null.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace game {
struct SceneLinks;
}

namespace web {

std::string GameStateJson(const engine::Scene& scene, const game::SceneLinks& links);

}  // namespace web
