/*
 * Checks text measuring and line wrapping with the default fonts, the refusal of bad font data,
 * and the RecordingPainter, which measures with the same fonts. Fonts() loads one set and shares
 * it between tests, so nothing may change it; the test that drops font data loads a set of its own
 * and uses the shared one as the reference. Expected widths are taken from the font itself or
 * compared with each other, while heights are lines times size.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/RecordingPainter.h"

using namespace engine;

namespace {

// The static is filled on the first call and kept for the rest of the run. A failed load is
// reported as a test failure with the loader's message.
const FontSet& Fonts() {
    static const std::unique_ptr<FontSet> fonts = [] {
        std::string error;
        auto f = FontSet::LoadDefault("", &error);
        if (!f) ADD_FAILURE() << error;
        return f;
    }();
    return *fonts;
}

// WrapLines gives begin and end offsets into the text; this cuts out those pieces and copies them,
// so expected lines can be written as plain strings.
std::vector<std::string> Lines(const Font& font, std::string_view text, float size, float wrap) {
    std::vector<std::string> out;
    for (const Font::Line& l : font.WrapLines(text, size, wrap)) out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

}  // namespace

TEST(Font, MeasuresLinesOfThePixelSize) {
    const Font& font = *Fonts().regular;
    EXPECT_EQ(font.Measure("", 20, 0), Vec2(0, 0));
    const Vec2 one = font.Measure("Hue Hauler", 20, 0);
    EXPECT_GT(one.x, 50);
    EXPECT_LT(one.x, 150);
    EXPECT_FLOAT_EQ(one.y, 20);
    const Vec2 twice = font.Measure("Hue Hauler", 40, 0);
    EXPECT_NEAR(twice.x, one.x * 2, 1e-3f) << "widths scale with the size";
    // Two lines of size 20 are 40 high.
    EXPECT_FLOAT_EQ(font.Measure("Hue\nHauler", 20, 0).y, 40);
    EXPECT_FLOAT_EQ(font.Measure("Hue   ", 20, 0).x, font.Measure("Hue", 20, 0).x) << "trailing spaces";
    EXPECT_GT(Fonts().bold->Measure("Hue Hauler", 20, 0).x, one.x);
    EXPECT_GT(font.Measure("\xC3\x97", 20, 0).x, 0) << "the multiplication sign has a glyph";
    EXPECT_GT(font.Measure("\xFF\xFE broken", 20, 0).x, 0) << "malformed UTF-8 still measures";
}

TEST(Font, WrapsAtSpacesAndCutsWordsLongerThanALine) {
    const Font& font = *Fonts().regular;
    // Wrap widths are built from measured words plus a unit or two of slack, so the cases do not
    // depend on exact glyph widths.
    const float word = font.LineWidth("tower", 20);
    const float two = font.LineWidth("tower boxes", 20);
    struct Case {
        std::string text;
        float wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"tower boxes", 0, {"tower boxes"}},
        {"tower boxes", two + 1, {"tower boxes"}},
        {"tower boxes gates", two + 1, {"tower boxes", "gates"}},
        {"tower   boxes", word + 2, {"tower", "boxes"}},
        {"tower\nboxes", 1000, {"tower", "boxes"}},
        {"tower\n\nboxes", 0, {"tower", "", "boxes"}},
        {"towertowertower", word + 1, {"tower", "tower", "tower"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(font, c.text, 20, c.wrap), c.lines) << c.text << " at " << c.wrap;
        // A wrap of 0 means no limit, so there is no width to hold the lines to; line breaks in
        // the text still count.
        if (c.wrap <= 0) continue;
        for (const Font::Line& l : font.WrapLines(c.text, 20, c.wrap)) EXPECT_LE(l.width, c.wrap) << c.text;
    }
    // The third word does not fit beside the first two, which makes two lines: 2 x 20 = 40.
    EXPECT_FLOAT_EQ(font.Measure("tower boxes gates", 20, two + 1).y, 40);
}

TEST(Font, RefusesWhatIsNotAFont) {
    std::string error;
    EXPECT_EQ(Font::FromBytes({1, 2, 3}, &error), nullptr);
    EXPECT_EQ(error, "not a TrueType font");
    EXPECT_EQ(Font::Load("no-such-font.ttf", &error), nullptr);
    EXPECT_NE(error.find("no-such-font.ttf"), std::string::npos) << error;
}

TEST(RecordingPainter, RecordsCallsAndMeasuresWithTheRealFont) {
    RecordingPainter p(Fonts());
    p.FillRect({10, 20, 100, 50}, {1, 0, 0, 1}, 8);
    p.SetFontWeight(FontWeight::Bold);
    p.DrawText({0, 0, 200, 40}, "Level 3", 32, Color::White(), TextAlign::MiddleCenter, false);
    ASSERT_EQ(p.calls().size(), 2u);
    EXPECT_EQ(p.calls()[0].kind, RecordingPainter::Kind::Rect);
    EXPECT_EQ(p.calls()[0].cornerRadius, 8);
    const RecordingPainter::Call* text = p.FindText("Level 3");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->weight, FontWeight::Bold);
    EXPECT_EQ(text->align, TextAlign::MiddleCenter);
    // The painter measures with the weight set last, here bold. Clear drops the recorded calls and
    // also puts the weight back.
    EXPECT_EQ(p.MeasureText("Level 3", 32, 0), Fonts().bold->Measure("Level 3", 32, 0));
    p.Clear();
    EXPECT_TRUE(p.calls().empty());
    EXPECT_EQ(p.MeasureText("Level 3", 32, 0), Fonts().regular->Measure("Level 3", 32, 0)) << "back to regular";
}

TEST(Font, KeepsTheMetricsOfTheKeptCharactersOnceItsFileIsFreed) {
    std::string error;
    // A set of its own, because KeepOnly changes the fonts for good and Fonts() is shared by the
    // other tests.
    const std::unique_ptr<FontSet> kept = FontSet::LoadDefault("", &error);
    ASSERT_TRUE(kept) << error;
    // Shows that the file is held to begin with, so the zero after KeepOnly means something.
    EXPECT_GT(kept->regular->fileBytes(), 100000u);
    kept->KeepOnly(kPrintableAscii);
    for (const Font* font : {kept->regular.get(), kept->bold.get()}) {
        EXPECT_EQ(font->outlines(), nullptr);
        EXPECT_EQ(font->fileBytes(), 0u) << "the file's memory itself is freed";
    }
    const Font& whole = *Fonts().regular;
    const Font& font = *kept->regular;
    // Kerning pairs (AV, To), digits and separators, a wrapped line.
    for (const char* text : {"AV To", "1,234.5 x 6", "Hue Hauler {[~]}", "tower boxes gates"}) {
        // Exact equality is meant: the kept metrics must give the very numbers the complete font
        // gives, not close ones.
        EXPECT_EQ(font.Measure(text, 20, 0), whole.Measure(text, 20, 0)) << text;
        EXPECT_EQ(Lines(font, text, 20, 80), Lines(whole, text, 20, 80)) << text;
    }
    EXPECT_LT(font.LineWidth("AV", 40), font.LineWidth("A", 40) + font.LineWidth("V", 40)) << "kerning is kept";
    // Anything else is '?', as a character the font never had.
    EXPECT_EQ(font.GlyphIndex(U'\u00E9'), font.GlyphIndex(U'?'));
    // The two bytes C3 A9 are one character, U+00E9, so they count as a single '?' and not two.
    EXPECT_FLOAT_EQ(font.LineWidth("A\xC3\xA9", 20), font.LineWidth("A?", 20));
    // The complete font does have this glyph, so the '?' width on the next line comes from
    // KeepOnly and not from a gap in the font.
    EXPECT_GT(whole.LineWidth("\xC3\x97", 20), 0);
    EXPECT_FLOAT_EQ(font.LineWidth("\xC3\x97", 20), font.LineWidth("?", 20)) << "not kept";
}
