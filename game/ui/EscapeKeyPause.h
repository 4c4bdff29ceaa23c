// Desktop comfort: Escape pauses a level being played and resumes a paused one, as the pause
// control and the pause screen's resume button do. Outside a level it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace game {

class EscapeKeyPause final : public engine::Component {
public:
    void FrameUpdate() override;
};

}  // namespace game
