// Authoring-only: one page of a paged screen, known by its number; no behaviour.
#pragma once

#include <cstdint>

namespace game {

struct ContentPage {
    std::uint8_t id = 0;
};

}  // namespace game
