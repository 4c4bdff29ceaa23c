// The in-game display's elements, in the shared look: score counter, pause control, danger
// flash, acceleration gauge, tap-fast prompt, multiplier, result panel, record badge, try-again
// notice, tap-to-continue hint and continue control. Part of the screens' build.
#pragma once

#include "game/scene/ScreenStyle.h"

namespace game {

class ConfigReader;
class InGameUI;

// Makes the display under `parent` (hidden until a level starts).
InGameUI& BuildInGameUI(ScreenKit& kit, engine::GameObject& parent, ConfigReader& config);

}  // namespace game
