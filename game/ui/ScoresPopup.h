// The little score label that rises above the truck and fades out for every box collected.
// Pooled ("ScoresPopup"): the truck takes one, parents it to itself at (0, 0.5, -0.5) and calls
// Initialize; it returns to its pool by itself 0.1 s after it has faded out.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class TextLabel3D;
}

namespace game {

class ScoresPopup final : public engine::Component {
public:
    static float sign;

    // Seconds after the fade ends before the pop-up goes back to its pool.
    static constexpr float kReturnDelay = 0.1f;
    // The rim keeps its full strength until the letters have faded to 1 / kRimHold, then fades
    // in step with them.
    static constexpr float kRimHold = 2;

    float time = 0;       // seconds of the rise and of the fade, > 0
    float flyHeight = 0;  // local units the label rises
    engine::Color color = engine::Color::White();  // authored; opaque at the start of the fade
    engine::Color rimColor = engine::Color::Black();  // authored colour of the label's rim
    engine::TextLabel3D* label = nullptr;  // its text and rim are part of the template

    // Rises by flyHeight and fades from opaque `color` to transparent over `time` (ease-out-sine);
    // the label's rim, in rimColor, fades later, reaching clear with the letters.
    void Initialize();

private:
    // Unparents the pop-up and gives it back to its pool.
    void ReturnToPool();
};

}  // namespace game
