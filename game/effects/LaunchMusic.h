// Starts the music once, on the first frame after start-up: by then the loader has read the
// player's music switch, so a player who turned music off hears none.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LaunchMusic final : public engine::Component {
public:
    void FrameUpdate() override;
};

}  // namespace game
