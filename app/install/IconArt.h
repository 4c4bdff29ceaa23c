// The program's icon, drawn on the CPU so the build needs no display: a rounded tile of sky
// over a road running to the horizon, and the truck carrying a tower of coloured boxes.
#pragma once

#include <cstdint>

#include "engine/render/Texture.h"

namespace app {

class IconArt {
public:
    enum class Shape : std::uint8_t {
        RoundedTile = 0,  // the desktop icon: the picture on a rounded tile, clear outside it
        // For launchers that cut their own shape (a web app's maskable icon): the picture fills
        // the whole square, the truck and tower inside the central circle every mask keeps.
        FullBleed = 1,
    };

    // A square RGBA image of `pixels` on a side (16 to 1024).
    static engine::Texture Draw(int pixels, Shape shape = Shape::RoundedTile);
};

}  // namespace app
