// A TrueType font on the CPU: glyph metrics, text measurement and line wrapping, usable without
// GL (the UI toolkit measures text in headless tests). Sizes are "pixel sizes": the distance
// between two baselines, in pixels (or any unit: world text passes world units).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter2D.h"

struct stbtt_fontinfo;

namespace engine {

// The characters of English text and numbers: what a program's own texts are mostly made of.
inline constexpr std::u32string_view kPrintableAscii =
    U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

class Font {
public:
    struct Line {
        std::size_t begin = 0, end = 0;  // byte range of the line in the text, without the break
                                         // and without trailing spaces
        float width = 0;                 // pixels
    };

    // Nothing (and `error` filled) when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
    static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> ttf, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Font units to pixels at `pixelSize`.
    float Scale(float pixelSize) const;
    // How far the baseline sits below the top of a line.
    float Ascent(float pixelSize) const;
    // Horizontal advance of one code point, kerning with the one before it (0: none).
    float Advance(char32_t previous, char32_t codepoint, float pixelSize) const;
    float LineWidth(std::string_view utf8, float pixelSize) const;
    // Splits at '\n', and where `wrapWidth` > 0 also before a word that would run past it
    // (a word wider than a whole line is cut between letters). Spaces at a wrap are dropped.
    std::vector<Line> WrapLines(std::string_view utf8, float pixelSize, float wrapWidth) const;
    // The same lines in a list the font keeps, valid until its next call: text drawn every frame
    // allocates nothing.
    const std::vector<Line>& Wrapped(std::string_view utf8, float pixelSize, float wrapWidth) const;
    // Width of the widest line by the number of lines times pixelSize; (0, 0) for empty text.
    Vec2 Measure(std::string_view utf8, float pixelSize, float wrapWidth) const;

    // The glyph drawn for a code point: missing ones fall back to '?'.
    int GlyphIndex(char32_t codepoint) const;

    // Keeps the metrics and kerning of `characters` (and of '?') and frees the font file, which
    // is most of a font's memory: from then on the font measures every other code point as '?',
    // as it does one it has no glyph for. Once only.
    void KeepOnly(std::u32string_view characters);
    // The outlines a glyph is drawn from: nullptr once the file is freed.
    const stbtt_fontinfo* outlines() const { return info_.get(); }
    // Memory the font file holds: 0 once it is freed.
    std::size_t fileBytes() const { return data.capacity(); }

private:
    Font() = default;

    struct GlyphMetrics {
        int glyph;
        int advance;  // font units
    };
    const GlyphMetrics& Metrics(char32_t codepoint) const;
    int KerningUnits(char32_t previous, char32_t codepoint) const;

    std::vector<std::uint8_t> data;
    std::unique_ptr<stbtt_fontinfo> info_;
    float unitsPerLine = 1;  // ascent - descent + line gap, font units
    int ascentUnits = 0;
    mutable std::unordered_map<char32_t, GlyphMetrics> metrics;  // while the file is kept
    // Once it is freed: the kept characters in order, their metrics, and the kerning of every
    // pair of them (row: the character before).
    struct Kept {
        std::vector<char32_t> characters;
        std::vector<GlyphMetrics> metrics;
        std::vector<std::int16_t> kerning;
        std::size_t fallback = 0;  // where '?' is
        std::size_t Index(char32_t codepoint) const;
    };
    std::unique_ptr<Kept> kept;
    mutable std::vector<Line> wrapped;
};

// The regular and bold faces the engine draws all text with.
struct FontSet {
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;

    const Font& Get(FontWeight weight) const { return weight == FontWeight::Bold && bold ? *bold : *regular; }

    // DejaVu Sans and Sans Bold: from `<assetFolder>/fonts/` when there, else from the system's
    // fonts-dejavu-core. Nothing (and `error` filled) when neither has them.
    static std::unique_ptr<FontSet> LoadDefault(const std::string& assetFolder = "", std::string* error = nullptr);
    // Font::KeepOnly of both faces.
    void KeepOnly(std::u32string_view characters);
};

}  // namespace engine
