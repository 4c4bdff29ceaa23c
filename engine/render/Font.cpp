/*
 * Turns TrueType bytes into text measurements: a character's glyph and advance are looked up in
 * font units, scaled to pixels, then summed into line widths, wrapped lines and block sizes.
 * Lookups go through Metrics and KerningUnits, which ask stb_truetype and cache the metrics until
 * KeepOnly replaces the font data with fixed tables; from then on the same calls read those
 * tables. Measure and WrapLines share one wrapping routine and its reused line buffer. FontSet
 * loads a regular and a bold face and trims both to the same characters.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb_truetype.h>

#include "engine/render/Utf8.h"

namespace engine {

std::unique_ptr<Font> Font::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = fmt::format("cannot read font '{}': {}", path, std::strerror(errno));
        return nullptr;
    }
    // Read at its exact size: a vector grown byte by byte holds up to twice the file for the
    // program's whole life.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which becomes an empty vector here rather than a huge size.
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!bytes.empty()) file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the fail state; dropping the partial bytes makes FromBytes refuse the font
    // through its length check.
    if (!file) bytes.clear();
    std::string why;
    auto font = FromBytes(std::move(bytes), &why);
    if (!font && error) *error = fmt::format("cannot read font '{}': {}", path, why);
    return font;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> ttf, std::string* error) {
    std::unique_ptr<Font> font(new Font());
    // The bytes must be in the font before stbtt_InitFont runs: stb keeps a pointer into them and
    // reads them on later lookups, so they have to live as long as info_ is used.
    font->data = std::move(ttf);
    font->info_ = std::make_unique<stbtt_fontinfo>();
    // stb reads the tables without bounds checks: refuse anything too short to hold a header.
    const int offset = font->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(font->info_.get(), font->data.data(), offset)) {
        if (error) *error = "not a TrueType font";
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font->info_.get(), &ascent, &descent, &gap);
    font->ascentUnits = ascent;
    // Descent is normally negative, so subtracting it adds to the height: ascent 1900, descent
    // -480 and gap 20 give 2400 units. The minimum of 1 keeps Scale from dividing by zero.
    font->unitsPerLine = static_cast<float>(std::max(ascent - descent + gap, 1));
    return font;
}

Font::~Font() = default;

// A pixel size here is the height of a whole line, not of a capital or an em: with 2400 units a
// line, size 24 scales by 0.01.
float Font::Scale(float pixelSize) const { return pixelSize / unitsPerLine; }

float Font::Ascent(float pixelSize) const { return static_cast<float>(ascentUnits) * Scale(pixelSize); }

// Binary search, so `characters` must stay sorted. A character that was not kept gets the index of
// '?'.
std::size_t Font::Kept::Index(char32_t codepoint) const {
    const auto at = std::lower_bound(characters.begin(), characters.end(), codepoint);
    return at != characters.end() && *at == codepoint ? static_cast<std::size_t>(at - characters.begin()) : fallback;
}

const Font::GlyphMetrics& Font::Metrics(char32_t codepoint) const {
    if (kept) return kept->metrics[kept->Index(codepoint)];
    auto it = metrics.find(codepoint);
    if (it != metrics.end()) return it->second;
    int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    // Glyph 0 is the font's missing-glyph shape, so '?' is tried in its place. The result is
    // stored under the character asked for, so the fallback is searched once per character.
    if (glyph == 0 && codepoint != '?') glyph = stbtt_FindGlyphIndex(info_.get(), '?');
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return metrics.emplace(codepoint, GlyphMetrics{glyph, advance}).first->second;
}

int Font::GlyphIndex(char32_t codepoint) const { return Metrics(codepoint).glyph; }

int Font::KerningUnits(char32_t previous, char32_t codepoint) const {
    // One row per previous character, one column per following one. With "?AV" kept, A then V
    // reads entry 1 * 3 + 2 = 5.
    if (kept) return kept->kerning[kept->Index(previous) * kept->characters.size() + kept->Index(codepoint)];
    return stbtt_GetGlyphKernAdvance(info_.get(), Metrics(previous).glyph, Metrics(codepoint).glyph);
}

float Font::Advance(char32_t previous, char32_t codepoint, float pixelSize) const {
    int units = Metrics(codepoint).advance;
    // A previous of 0 means the start of a line, where there is nothing to kern against.
    if (previous) units += KerningUnits(previous, codepoint);
    return static_cast<float>(units) * Scale(pixelSize);
}

// The first call decides the set for good; later calls return at once, since the data needed to
// look up further characters is gone.
void Font::KeepOnly(std::u32string_view characters) {
    if (kept) return;
    auto k = std::make_unique<Kept>();
    k->characters.assign(characters.begin(), characters.end());
    // Added even when the caller leaves it out, so that `fallback` points at a real entry.
    k->characters.push_back(U'?');
    std::sort(k->characters.begin(), k->characters.end());
    k->characters.erase(std::unique(k->characters.begin(), k->characters.end()), k->characters.end());
    k->fallback = static_cast<std::size_t>(std::lower_bound(k->characters.begin(), k->characters.end(), U'?') -
                                           k->characters.begin());
    const std::size_t n = k->characters.size();
    k->metrics.reserve(n);
    // Both tables are filled while `kept` is still null, so Metrics and KerningUnits ask stb.
    // Setting `kept` earlier would make them read the unfinished tables, and freeing the font data
    // earlier would leave stb nothing to read.
    for (char32_t c : k->characters) k->metrics.push_back(Metrics(c));
    k->kerning.resize(n * n);
    for (std::size_t before = 0; before < n; ++before)
        for (std::size_t after = 0; after < n; ++after)
            k->kerning[before * n + after] = static_cast<std::int16_t>(KerningUnits(k->characters[before], k->characters[after]));
    kept = std::move(k);
    // Swapped with empty ones: `= {}` would clear them and keep their memory.
    decltype(metrics)().swap(metrics);
    info_.reset();
    decltype(data)().swap(data);
}

float Font::LineWidth(std::string_view text, float pixelSize) const {
    float width = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Utf8::Next(text, i);
        width += Advance(previous, c, pixelSize);
        previous = c;
    }
    return width;
}

// Greedy wrapping: walk the code points with a running pen; remember the last space as the
// place to break. When a letter would cross the wrap width, break at that space (the next line
// starts at the following word) or, with no space on the line, right before the letter.
std::vector<Font::Line> Font::WrapLines(std::string_view text, float pixelSize, float wrapWidth) const {
    return Wrapped(text, pixelSize, wrapWidth);
}

// The returned reference is to a buffer that the next Wrapped call on this font overwrites,
// Measure and WrapLines included; WrapLines hands out a copy for callers that keep the lines.
const std::vector<Font::Line>& Font::Wrapped(std::string_view text, float pixelSize, float wrapWidth) const {
    std::vector<Line>& lines = wrapped;
    lines.clear();
    auto push = [&](std::size_t begin, std::size_t end) {
        // Trailing spaces count neither in the line's range nor in its width.
        std::size_t trimmed = end;
        while (trimmed > begin && text[trimmed - 1] == ' ') --trimmed;
        lines.push_back({begin, trimmed, LineWidth(text.substr(begin, trimmed - begin), pixelSize)});
    };
    std::size_t lineBegin = 0;
    std::size_t breakAt = std::string_view::npos;  // byte of the last space on this line
    float pen = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = Utf8::Next(text, i);
        if (c == '\n') {
            push(lineBegin, at);
            lineBegin = i;
            breakAt = std::string_view::npos;
            pen = 0;
            previous = 0;
            continue;
        }
        if (c == ' ') breakAt = at;
        const float advance = Advance(previous, c, pixelSize);
        // A wrap width of 0 or less turns wrapping off. Spaces never start a new line, and pen > 0
        // lets a letter wider than the wrap width stand alone instead of breaking before it again
        // and again.
        if (wrapWidth > 0 && c != ' ' && pen > 0 && pen + advance > wrapWidth) {
            if (breakAt != std::string_view::npos) {
                push(lineBegin, breakAt);
                lineBegin = breakAt;
                while (lineBegin < text.size() && text[lineBegin] == ' ') ++lineBegin;
                // The part of the word already walked moves down to the new line, so the pen
                // restarts at its width. For "aa bb" with letters 10 wide, a space 5 and a wrap
                // width of 40, the last b would reach 45: "aa" is pushed, the pen becomes 10 for
                // the first b, then 20.
                pen = LineWidth(text.substr(lineBegin, at - lineBegin), pixelSize);
            } else {
                push(lineBegin, at);
                lineBegin = at;
                pen = 0;
            }
            breakAt = std::string_view::npos;
            previous = 0;
            pen += Advance(previous, c, pixelSize);
            previous = c;
            continue;
        }
        pen += advance;
        previous = c;
    }
    // The last line has no break to push it. It is pushed even when empty, so "a\n" gives two
    // lines and Measure counts both in the height.
    push(lineBegin, text.size());
    return lines;
}

Vec2 Font::Measure(std::string_view text, float pixelSize, float wrapWidth) const {
    if (text.empty()) return {0, 0};
    const std::vector<Line>& lines = Wrapped(text, pixelSize, wrapWidth);
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    return {width, static_cast<float>(lines.size()) * pixelSize};
}

std::unique_ptr<FontSet> FontSet::LoadDefault(const std::string& assetFolder, std::string* error) {
    // The Debian package's place; the web build ships the same files in its asset folder.
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";
    // Tries the asset folder first, then the system one. The second attempt overwrites `why`, so
    // the error reported names the system path.
    auto load = [&](const char* file) -> std::unique_ptr<Font> {
        std::string why;
        if (!assetFolder.empty())
            if (auto f = Font::Load(fmt::format("{}/fonts/{}", assetFolder, file), &why)) return f;
        auto f = Font::Load(fmt::format("{}/{}", kSystemFolder, file), &why);
        if (!f && error) *error = fmt::format("{} (install fonts-dejavu-core)", why);
        return f;
    };
    auto set = std::make_unique<FontSet>();
    set->regular = load("DejaVuSans.ttf");
    if (!set->regular) return nullptr;
    set->bold = load("DejaVuSans-Bold.ttf");
    // Both faces are required: a missing bold fails the whole set.
    if (!set->bold) return nullptr;
    return set;
}

void FontSet::KeepOnly(std::u32string_view characters) {
    regular->KeepOnly(characters);
    if (bold) bold->KeepOnly(characters);
}

}  // namespace engine
