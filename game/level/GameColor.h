// One of the game's colours: what a box, a gate, the truck and the environment are painted in.
// Two game colours are the same colour only when they are the same object; nothing compares
// the `color` values. They are made once from the authored [[colors]] and live with the assets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {
class Material;
}

namespace game {

struct GameColor {
    // The mark every object of this colour carries while colour symbols are on; no two colours
    // share one, so the colours stay apart for players who cannot tell the hues apart.
    enum class Symbol : std::uint8_t { Circle = 0, Triangle = 1, Square = 2, Star = 3, Diamond = 4, Cross = 5 };

    std::string name;     // authored name, for tools and logs
    engine::Color color;  // RGBA in [0, 1], a light tint of the material's: particles and environment
    std::shared_ptr<engine::Material> material;  // shared material that paints an object in this colour
    Symbol symbol = Symbol::Circle;
    std::shared_ptr<engine::Material> symbolMaterial = nullptr;  // the symbol's decal, shared by every mark of this colour
};

}  // namespace game
