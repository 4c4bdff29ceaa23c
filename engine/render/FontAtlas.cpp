#include "engine/render/FontAtlas.h"

#include <algorithm>

#include <stb_truetype.h>

namespace engine {

FontAtlas::FontAtlas(int width, int height) : texture_(std::make_shared<Texture>(width, height, Color(1, 1, 1, 0))) {
    texture_->SetFilter(Texture::Filter::Bilinear);
}

float FontAtlas::OutlineThresholdShift(float outline, float size) {
    if (outline <= 0 || size <= 0) return 0;
    // One baked pixel is 128 / kSpread steps of 255; the edge sits at 128, so a shift of almost
    // 0.5 reaches the end of the spread.
    const float bakedPixels = outline * kBakeSize / size;
    return std::min(bakedPixels * (128.0f / kSpread) / 255.0f, 0.45f);
}

// Shelf packing: glyphs go left to right along a shelf as tall as its tallest glyph; a glyph
// that does not fit opens the next shelf below.
bool FontAtlas::Reserve(int w, int h, Rect& where) {
    constexpr int kGap = 1;
    if (shelfX + w + kGap > texture_->width()) {
        shelfY += shelfHeight + kGap;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (w + kGap > texture_->width()) return false;
    while (shelfY + h + kGap > texture_->height()) {
        if (texture_->height() >= 4096) return false;
        // Grow downward: existing rows keep their pixel positions, so baked glyphs stay valid.
        std::vector<std::uint8_t> px = texture_->pixels();
        const int oldHeight = texture_->height();
        px.resize(px.size() * 2);
        for (std::size_t i = static_cast<std::size_t>(texture_->width()) * oldHeight * 4; i < px.size(); i += 4) {
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = 0;
        }
        texture_->SetPixels(texture_->width(), oldHeight * 2, std::move(px));
    }
    where = {static_cast<float>(shelfX), static_cast<float>(shelfY), static_cast<float>(w), static_cast<float>(h)};
    shelfX += w + kGap;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(const Font& font, char32_t codepoint) {
    const int glyphIndex = font.GlyphIndex(codepoint);
    const auto key = std::pair{&font, glyphIndex};
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;

    Glyph glyph;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // Edge at 128, kSpread pixels of distance per 128 steps either side.
    unsigned char* sdf = stbtt_GetGlyphSDF(&font.info(), font.Scale(kBakeSize), glyphIndex, kSpread, 128,
                                           128.0f / kSpread, &w, &h, &xoff, &yoff);
    if (sdf) {
        Rect where;
        if (Reserve(w, h, where)) {
            std::vector<std::uint8_t>& px = texture_->EditPixels();
            const int tw = texture_->width();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(where.y + y) * tw + static_cast<std::size_t>(where.x + x)) * 4;
                    px[at + 3] = sdf[y * w + x];
                }
            glyph = {where, {static_cast<float>(xoff), static_cast<float>(yoff)}, false};
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return glyphs.emplace(key, glyph).first->second;
}

Rect FontAtlas::Uv(const Rect& p) const {
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {p.x / w, p.y / h, p.width / w, p.height / h};
}

}  // namespace engine
