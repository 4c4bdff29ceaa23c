// Base of the managers that the start-up sequence brings to their first state with one call.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ManagerBaseClass : public engine::Component {
public:
    // Called once by the loader after the saved values are in place; the base has nothing to do.
    virtual void InitialSetup() {}
};

}  // namespace game
