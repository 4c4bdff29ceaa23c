// Places the glyphs of a text in a rectangle, the one layout shared by the 2D painter and world
// text, so a label measures, wraps and aligns the same on screen and in the world.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Painter2D.h"

namespace engine {

class TextLayout {
public:
    struct PlacedGlyph {
        Rect quad;  // in the units of `rect` (pixels, y down)
        Rect uv;    // atlas texture space (y down)
    };

    // Lines of `pixelSize` height, wrapped at rect.width when `wrap`, the block placed in rect
    // by `align`; appends one quad per visible glyph to `out`.
    static void Place(const Font& font, FontAtlas& atlas, std::string_view text, float pixelSize, const Rect& rect,
                      TextAlign align, bool wrap, std::vector<PlacedGlyph>& out);
};

}  // namespace engine
