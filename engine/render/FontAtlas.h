// Signed-distance-field glyphs of one or more fonts packed into one texture, baked on first use.
// One bake size serves every size on screen: the shader turns the distance into a sharp,
// anti-aliased edge at any scale, so text stays crisp at the window's pixel density. Glyphs of
// all fonts share the texture, so a whole UI or every world label is one draw.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Texture.h"

namespace engine {

class FontAtlas {
public:
    static constexpr float kBakeSize = 56;  // line height of the baked glyphs, pixels
    static constexpr int kSpread = 6;       // pixels of distance on each side of an edge

    struct Glyph {
        Rect pixels;      // where the bitmap sits in the atlas, atlas pixels (y down)
        Vec2 offset{0};   // bitmap top-left from the pen on the baseline, baked pixels (y down)
        bool empty = true;  // nothing to draw (a space)
    };

    explicit FontAtlas(int width = 1024, int height = 512);

    // How far the edge threshold of a glyph drawn `size` tall moves in the baked distance (0..1,
    // edge at 0.5) to grow it by `outline` in the same units as size; the baked spread bounds it.
    static float OutlineThresholdShift(float outline, float size);

    // The glyph of `codepoint` in `font`, baked into the texture when first asked for. A full
    // atlas grows taller (up to 4096 rows); past that, new glyphs come back empty.
    const Glyph& Find(const Font& font, char32_t codepoint);
    // Atlas pixels to [0, 1] texture space (y down, as the painter's uv).
    Rect Uv(const Rect& atlasPixels) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    bool Reserve(int w, int h, Rect& where);

    std::shared_ptr<Texture> texture_;
    std::map<std::pair<const Font*, int>, Glyph> glyphs;  // by font and glyph index
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

}  // namespace engine
