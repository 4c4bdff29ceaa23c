// An obstacle wall standing to one side of the road. Walls alternate sides: the class-wide
// `sign` is the side of the next wall and is flipped before each one is placed, so the
// alternation runs on across wall zones and across levels.
#pragma once

#include "game/level/LevelObject.h"

namespace game {

class Wall final : public LevelObject {
public:
    // Side (sign of x) of the next wall: 0 until the game flow's initial setup makes it 1,
    // then +1 or -1; never reset afterwards.
    static int sign;

    static void ChangeSign();
};

}  // namespace game
