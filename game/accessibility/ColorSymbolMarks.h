// Once a frame, brings the scene's colour symbol marks up to date (ColorSymbolMark::RefreshAll),
// so a mark is no hook call of its own: most frames the setting is off and nothing is shown.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ColorSymbolMarks final : public engine::Component {
public:
    void FrameUpdate() override;
};

}  // namespace game
