// The program's icon, drawn on the CPU so the build needs no display: a rounded tile of sky
// over a road running to the horizon, and the truck carrying a tower of coloured boxes.
#pragma once

#include "engine/render/Texture.h"

namespace app {

class IconArt {
public:
    // A square RGBA image of `pixels` on a side (16 to 1024); outside the rounded tile it is clear.
    static engine::Texture Draw(int pixels);
};

}  // namespace app
