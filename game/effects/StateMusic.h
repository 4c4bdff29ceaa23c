// The music the player hears follows the screen: the calm menu track on the main menu, the
// driving track from the moment a level is played. The results and the pause screen keep the
// track of the level. Checked every frame, so switching music back on in the settings resumes
// the track of the screen at once, and a player who turned music off hears none.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class StateMusic final : public engine::Component {
public:
    // Indices into the sound manager's music tracks.
    std::int32_t menuTrack = 0;
    std::int32_t drivingTrack = 0;

    void FrameUpdate() override;

private:
    std::int32_t wantedTrack = -1;  // the track of the last menu or level seen; -1 before either
};

}  // namespace game
