#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <stb_truetype.h>

namespace engine {

struct FontAtlas::Bitmap {
    struct Free {
        void operator()(unsigned char* p) const { stbtt_FreeSDF(p, nullptr); }
    };
    std::unique_ptr<unsigned char, Free> distance;  // w * h bytes, or nothing (a space)
    int w = 0, h = 0, xoff = 0, yoff = 0;
};

FontAtlas::FontAtlas(int width, int height)
    : texture_(std::make_shared<Texture>(width, height, Texture::Format::Red8)) {
    texture_->SetFilter(Texture::Filter::Bilinear);
}

float FontAtlas::OutlineThresholdShift(float outline, float size) {
    if (outline <= 0 || size <= 0) return 0;
    // One baked pixel is 128 / kSpread steps of 255; the edge sits at 128, so a shift of almost
    // 0.5 reaches the end of the spread.
    const float bakedPixels = outline * kBakeSize / size;
    return std::min(bakedPixels * (128.0f / kSpread) / 255.0f, 0.45f);
}

FontAtlas::Bitmap FontAtlas::Render(const Font& font, int glyphIndex) {
    Bitmap b;
    if (!font.outlines()) return b;
    // Edge at 128, kSpread pixels of distance per 128 steps either side.
    b.distance.reset(stbtt_GetGlyphSDF(font.outlines(), font.Scale(kBakeSize), glyphIndex, kSpread, 128,
                                       128.0f / kSpread, &b.w, &b.h, &b.xoff, &b.yoff));
    return b;
}

namespace {

// Each distance field takes a fraction of a millisecond and a window bakes a couple of hundred
// before its first frame, so they are shared among the cores. The browser build has no threads.
template <typename Work>
void ForEachInParallel(std::size_t count, const Work& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    for (std::size_t i = 0; i < count; ++i) work(i);
#else
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> helpers;
    for (std::size_t w = 1; w < workers; ++w)
        helpers.emplace_back([&, w] {
            for (std::size_t i = w; i < count; i += workers) work(i);
        });
    for (std::size_t i = 0; i < count; i += workers) work(i);
    for (std::thread& helper : helpers) helper.join();
#endif
}

}  // namespace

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
        if (texture_->height() >= kMaxHeight) return false;
        // Grow downward: existing rows keep their pixel positions, so baked glyphs stay valid.
        std::vector<std::uint8_t> px = texture_->pixels();
        const int height = std::min(std::max(texture_->height() * 2, 1), kMaxHeight);
        px.resize(static_cast<std::size_t>(texture_->width()) * height, 0);
        texture_->SetPixels(texture_->width(), height, std::move(px));
    }
    where = {static_cast<float>(shelfX), static_cast<float>(shelfY), static_cast<float>(w), static_cast<float>(h)};
    shelfX += w + kGap;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

FontAtlas::Glyph FontAtlas::Place(const Bitmap& b) {
    Rect where;
    if (!b.distance || !Reserve(b.w, b.h, where)) return {};
    std::vector<std::uint8_t>& px = texture_->EditPixels();
    const auto tw = static_cast<std::size_t>(texture_->width());
    for (int y = 0; y < b.h; ++y)
        std::copy_n(b.distance.get() + static_cast<std::size_t>(y) * b.w, b.w,
                    px.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(where.y) + y) * tw +
                                                              static_cast<std::size_t>(where.x)));
    return {where, {static_cast<float>(b.xoff), static_cast<float>(b.yoff)}, false};
}

void FontAtlas::Bake(const FontSet& fonts, std::u32string_view characters) {
    struct Pending {
        const Font* font;
        int glyph;
        Bitmap bitmap;
    };
    std::vector<Pending> pending;
    for (const Font* font : {fonts.regular.get(), fonts.bold.get()}) {
        if (!font) continue;
        std::vector<int> seen;
        const auto add = [&](char32_t c) {
            const int glyph = font->GlyphIndex(c);
            if (glyphs.count({font, glyph}) || std::find(seen.begin(), seen.end(), glyph) != seen.end()) return;
            seen.push_back(glyph);
            pending.push_back({font, glyph, {}});
        };
        add(U'?');
        for (char32_t c : characters) add(c);
    }
    ForEachInParallel(pending.size(), [&](std::size_t i) { pending[i].bitmap = Render(*pending[i].font, pending[i].glyph); });
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.bitmap.h > b.bitmap.h; });
    for (const Pending& p : pending) glyphs.emplace(std::pair{p.font, p.glyph}, Place(p.bitmap));
    // Only the rows in use; a later glyph grows it again.
    const int used = std::clamp(shelfY + shelfHeight + 1, 1, texture_->height());
    std::vector<std::uint8_t> px = texture_->pixels();
    px.resize(static_cast<std::size_t>(texture_->width()) * used);
    texture_->SetPixels(texture_->width(), used, std::move(px));
}

const FontAtlas::Glyph& FontAtlas::Find(const Font& font, char32_t codepoint) {
    const int glyphIndex = font.GlyphIndex(codepoint);
    const auto key = std::pair{&font, glyphIndex};
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    static const Glyph kNone;
    if (!font.outlines()) return kNone;
    return glyphs.emplace(key, Place(Render(font, glyphIndex))).first->second;
}

Rect FontAtlas::Uv(const Rect& p) const {
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {p.x / w, p.y / h, p.width / w, p.height / h};
}

}  // namespace engine
