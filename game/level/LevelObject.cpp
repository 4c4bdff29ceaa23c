/*
 * Recomputes an object's half extent from its size on request.
 */
#include "game/level/LevelObject.h"

namespace game {

void LevelObject::CalculateHalfSize() { halfSize = size * 0.5f; }

}  // namespace game
