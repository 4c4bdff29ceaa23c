// Authoring-only sample data for trying out custom editor layouts; no behaviour.
#pragma once

#include <string>

#include "engine/core/Color.h"

namespace game {

struct TestCustomEditor1 {
    bool hideBool = false;
    bool disableBool = false;
    std::string someString;
    engine::Color someColor = engine::Color::White();
    float someNumber = 0;
};

}  // namespace game
