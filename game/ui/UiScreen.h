// Base of every screen. Callers activate a screen's object and then call Initialize.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UiScreen : public engine::Component {
public:
    // Brings the screen to its opening state; the base has nothing to do.
    virtual void Initialize() {}
};

}  // namespace game
