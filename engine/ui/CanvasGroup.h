// Fades and gates a whole UI subtree at once (screens, faders, pop-ins): its alpha multiplies
// the alpha of every graphic on its object and below, nested groups multiplying again.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float alpha = 1;             // 0 (invisible) to 1; a subtree at 0 is not drawn at all
    bool blocksRaycasts = true;  // false: nothing in the subtree takes presses; they fall through
    bool interactable = true;    // false: controls below still block presses but ignore them
};

}  // namespace engine
