// The in-game display's elements, in the shared look: score counter, pause control, danger
// edge tint, acceleration gauge, tap-fast prompt, multiplier, result panel, record badge, try-again
// notice, tap-to-continue hint and continue control. Part of the screens' build.
#pragma once

#include "game/scene/ScreenStyle.h"

namespace game {

class ConfigReader;
class GameAssets;
class InGameUI;

// Makes the display under `parent` (hidden until a level starts); `assets` keeps its textures.
InGameUI& BuildInGameUI(ScreenKit& kit, engine::GameObject& parent, ConfigReader& config, GameAssets& assets);

}  // namespace game
