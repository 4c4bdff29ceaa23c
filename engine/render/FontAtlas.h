// Signed-distance-field glyphs of one or more fonts packed into one single-channel texture. One
// bake size serves every size on screen: the shader turns the distance into a sharp, anti-aliased
// edge at any scale, so text stays crisp at the window's pixel density. Glyphs of all fonts share
// the texture, so a whole UI or every world label is one draw.
//
// A window bakes every character its texts can hold up front (Bake), after which its fonts may
// free their files; glyphs of a font that still has its outlines are baked when first asked for.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/render/Font.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Texture.h"

namespace engine {

class FontAtlas {
public:
    static constexpr float kBakeSize = 56;  // line height of the baked glyphs, pixels
    static constexpr int kSpread = 6;       // pixels of distance on each side of an edge
    static constexpr int kMaxHeight = 4096;  // rows

    struct Glyph {
        Rect pixels;      // where the bitmap sits in the atlas, atlas pixels (y down)
        Vec2 offset{0};   // bitmap top-left from the pen on the baseline, baked pixels (y down)
        bool empty = true;  // nothing to draw (a space)
    };

    // The distance of a glyph's edge is in the red channel (Texture::Format::Red8).
    explicit FontAtlas(int width = 1024, int height = 512);

    // Bakes `characters` and '?' of both faces, tallest first so the shelves waste little, and
    // cuts the texture to the rows they fill.
    void Bake(const FontSet& fonts, std::u32string_view characters);

    // How far the edge threshold of a glyph drawn `size` tall moves in the baked distance (0..1,
    // edge at 0.5) to grow it by `outline` in the same units as size; the baked spread bounds it.
    static float OutlineThresholdShift(float outline, float size);

    // The glyph of `codepoint` in `font`: baked when first asked for while the font has its
    // outlines, else empty when it was never baked. A full atlas grows taller (up to kMaxHeight
    // rows); past that, new glyphs come back empty.
    const Glyph& Find(const Font& font, char32_t codepoint);
    // Atlas pixels to [0, 1] texture space (y down, as the painter's uv).
    Rect Uv(const Rect& atlasPixels) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    struct Bitmap;
    static Bitmap Render(const Font& font, int glyphIndex);
    Glyph Place(const Bitmap& bitmap);
    bool Reserve(int w, int h, Rect& where);

    std::shared_ptr<Texture> texture_;
    std::map<std::pair<const Font*, int>, Glyph> glyphs;  // by font and glyph index
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

}  // namespace engine
