/*
 * Turns a string into textured quads in one pass: the font breaks it into lines, the alignment
 * fixes where the block and each line start, and a pen walks each line's code points. Font metrics
 * drive the pen, while the atlas supplies each glyph's bitmap rectangle and offset.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Utf8.h"

namespace engine {

void TextLayout::Place(const Font& font, FontAtlas& atlas, std::string_view text, float pixelSize, const Rect& rect,
                       TextAlign align, bool wrap, std::vector<PlacedGlyph>& out) {
    if (text.empty() || pixelSize <= 0) return;
    const std::vector<Font::Line>& lines = font.Wrapped(text, pixelSize, wrap ? rect.width : 0);
    const auto a = static_cast<int>(align);
    // The alignment value counts row by row, three to a row: 5 gives column 2, row 1, so right and
    // middle.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = static_cast<float>(lines.size()) * pixelSize;
    float top = rect.y;
    if (row == 1) top += (rect.height - blockHeight) * 0.5f;
    if (row == 2) top += rect.height - blockHeight;
    const float toPixels = pixelSize / FontAtlas::kBakeSize;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Font::Line& line = lines[l];
        float pen = rect.x;
        if (column == 1) pen += (rect.width - line.width) * 0.5f;
        if (column == 2) pen += rect.width - line.width;
        const float baseline = top + static_cast<float>(l) * pixelSize + font.Ascent(pixelSize);
        const std::string_view s = text.substr(line.begin, line.end - line.begin);
        char32_t previous = 0;
        for (std::size_t i = 0; i < s.size();) {
            const char32_t c = Utf8::Next(s, i);
            // Kerning belongs before the glyph, the advance after it.
            const float kern = font.Advance(previous, c, pixelSize) - font.Advance(0, c, pixelSize);
            pen += kern;
            const FontAtlas::Glyph& g = atlas.Find(font, c);
            // An empty glyph, such as a space, adds no quad but still moves the pen below.
            if (!g.empty) {
                out.push_back({{pen + g.offset.x * toPixels, baseline + g.offset.y * toPixels, g.pixels.width * toPixels,
                                g.pixels.height * toPixels},
                               atlas.Uv(g.pixels)});
            }
            pen += font.Advance(0, c, pixelSize);
            previous = c;
        }
    }
}

}  // namespace engine
