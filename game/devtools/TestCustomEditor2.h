// Authoring-only sample data for trying out custom editor layouts; no behaviour.
#pragma once

#include <cstdint>

namespace game {

struct TestCustomEditor2 {
    bool flag = false;
    std::int32_t i = 1;
    bool showSpeed = false;
    float speed = 0;
};

}  // namespace game
