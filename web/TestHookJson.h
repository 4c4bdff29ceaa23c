// What the page's test hook (test-hook.js) reads from the running game, as JSON text.
//
// GameStateJson:
//   {"frame":N,"pointerHeld":false,"display":{"width":W,"height":H},
//    "state":"Menu","stage":"GoingAlongRoad","paused":false,"levelIndex":0,"scores":0,"highScores":0,
//    "player":"Stand","truck":{"x":0,"y":0,"z":0},
//    "settings":{"sounds":true,"music":true,"vibration":true,"smoothCamera":false}}
//   "state" is the game manager's application state (None, Menu, Animation, Gameplay, Victory,
//   Defeat); the truck's position is in world units. Parts not built read as null.
//
// ElementJson: where a UI element is on the page, for tapping it like a player would:
//   {"x":..,"y":..,"width":..,"height":..,"active":true} in CSS pixels of the canvas (drawing
//   buffer pixels divided by `pixelDensity`), or null when there is no such element. `path`
//   names an object and optionally descendants below it: "SettingsButton", "Vibration/Switch".
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {
struct SceneLinks;
}

namespace web {

std::string GameStateJson(const engine::Scene& scene, const game::SceneLinks& links);
std::string ElementJson(const engine::Scene& scene, std::string_view path, float pixelDensity);

}  // namespace web
