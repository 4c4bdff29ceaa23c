// One of the game's colours: what a box, a gate, the truck and the environment are painted in.
// Two game colours are the same colour only when they are the same object; nothing compares
// the `color` values. They are made once from the authored [[colors]] and live with the assets.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {
class Material;
}

namespace game {

struct GameColor {
    std::string name;     // authored name, for tools and logs
    engine::Color color;  // RGBA in [0, 1]: particle tints and environment colouring
    std::shared_ptr<engine::Material> material;  // shared material that paints an object in this colour
};

}  // namespace game
