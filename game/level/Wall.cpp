/*
 * Flips the side that walls share; a zero stays zero.
 */
#include "game/level/Wall.h"

namespace game {

int Wall::sign = 0;

void Wall::ChangeSign() { sign = -sign; }

}  // namespace game
