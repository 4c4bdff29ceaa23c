#include "game/level/ColorChanger.h"

#include "engine/core/Log.h"
#include "game/level/GameColor.h"

namespace game {

void ColorChanger::ApplyGameColor(GameColor* color) {
    gameColor = color;
}

void ColorChanger::Editor_CheckMainModule() {
}

void ColorChanger::Editor_ApplyGameColor() {
}

}  // namespace game
