/*
 * Checks the colour helpers in two ways. The gradient and comparison tests hold results against
 * values worked out by hand. The random tests seed the shared global generator first, then check
 * the range of many draws or replay the same seed in a second generator and expect the same
 * colour. The last test captures the log and compares the lines it receives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/util/ExtensionMethods.h"
#include "game/util/QuillerColors.h"

using engine::Color;
using game::QuillerColors;

namespace {

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// Leaves alpha out and sorts ascending, so v[0] is the smallest channel and v[2] the largest,
// whichever channel the shuffle gave them to.
std::vector<float> SortedChannels(Color c) {
    std::vector<float> v{c.r, c.g, c.b};
    std::sort(v.begin(), v.end());
    return v;
}

constexpr Color kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1}, kGreen{0, 1, 0, 1};

}  // namespace

TEST(QuillerColors, TwoStopGradientsGoThroughYellowAndClampOutside) {
    struct Case {
        float part;
        Color redToGreen;
    };
    // Yellow sits at 0.5, so 0.25 is halfway from red to yellow (green at 0.5) and 0.75 is halfway
    // from yellow to green (red down to 0.5). The parts -1 and 2 must give the end colours.
    const Case cases[] = {
        {-1, kRed},  {0, kRed},   {0.25f, {1, 0.5f, 0, 1}}, {0.5f, kYellow}, {0.75f, {0.5f, 1, 0, 1}},
        {1, kGreen}, {2, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        ExpectColor(QuillerColors::RedYellowGreenGradient(c.part), c.redToGreen);
        // The reverse gradient must mirror the first: its value at 0.25 is the other's at 0.75.
        // The outside parts swap ends too, since -1 becomes 2.
        ExpectColor(QuillerColors::GreenYellowRedGradient(1 - c.part), c.redToGreen);
    }
}

TEST(QuillerColors, TripleGradientInterpolatesEveryChannelThroughTheMiddleStop) {
    // Alpha differs at each stop, so a gradient that left it alone would fail. At 0.75 the result
    // is the mean of b and c: (0.5, 0.75, 0.5, 0.75).
    const Color a{0, 0, 0, 0}, b{1, 0.5f, 0, 1}, c{0, 1, 1, 0.5f};
    struct Case {
        float part;
        Color expected;
    };
    const Case cases[] = {
        {-0.5f, a}, {0, a}, {0.25f, {0.5f, 0.25f, 0, 0.5f}}, {0.5f, b}, {0.75f, {0.5f, 0.75f, 0.5f, 0.75f}},
        {1, c},     {3, c},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.part);
        ExpectColor(QuillerColors::TripleColorGradient(a, b, c, k.part), k.expected);
    }
}

TEST(QuillerColors, EqualColorsComparesRgbWithAStrictToleranceAndIgnoresAlpha) {
    const Color base{0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(QuillerColors::EqualColors(base, game::ExtensionMethods::ChangeAlpha(base, 0.2f)));
    EXPECT_EQ(game::ExtensionMethods::ChangeAlpha(base, 0.2f), (Color{0.5f, 0.5f, 0.5f, 0.2f}));
    // Together with the next line this places the default tolerance between 0.02 and 0.03.
    EXPECT_FALSE(QuillerColors::EqualColors(base, {0.53f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(QuillerColors::EqualColors(base, {0.52f, 0.5f, 0.5f, 1}));
    // The second colour is lower here, so the size of the difference must count and not its sign.
    EXPECT_FALSE(QuillerColors::EqualColors(base, {0.5f, 0.5f, 0.47f, 1}));
    EXPECT_FALSE(QuillerColors::EqualColors({0, 0, 0}, {0, 0.5f, 0}, 0.5f));  // a difference at the threshold
    EXPECT_TRUE(QuillerColors::EqualColors({0, 0, 0}, {0, 0.5f, 0}, 0.51f));
}

TEST(QuillerColors, RandomNiceColorIsAShuffleOfOneZeroAndADrawnValue) {
    engine::Random::Global().Seed(2024);
    for (int i = 0; i < 2000; ++i) {
        const Color c = QuillerColors::RandomNiceColor();
        const std::vector<float> v = SortedChannels(c);
        // The middle channel needs no check of its own: a drawn value below 0 or above 1 would
        // sort into v[0] or v[2] and fail there.
        ASSERT_EQ(v[0], 0.0f);
        ASSERT_EQ(v[2], 1.0f);
        ASSERT_EQ(c.a, 1.0f);
    }
}

TEST(QuillerColors, RandomLightTintStaysPale) {
    engine::Random::Global().Seed(99);
    for (int i = 0; i < 2000; ++i) {
        const std::vector<float> v = SortedChannels(QuillerColors::RandomLightTint());
        ASSERT_EQ(v[0], 0.85f);
        ASSERT_EQ(v[2], 1.0f);
    }
}

// The draws come in a fixed order (the value, then the red index, then the green index) so a
// seed gives the same colours on every build.
TEST(QuillerColors, RandomColoursTakeThreeDrawsInAFixedOrder) {
    for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
        SCOPED_TRACE(seed);
        engine::Random::Global().Seed(seed);
        const Color drawn = QuillerColors::RandomNiceColor();

        engine::Random replay(seed);
        std::vector<float> values{1, 0, replay.Range(0.0f, 1.0f)};
        // Removes what it returns, so the next index picks from the values left. With {1, 0, 0.4},
        // index 1 takes 0 for red, index 1 again takes 0.4 for green, and 1 remains for blue.
        auto take = [&](int index) {
            const float v = values[index];
            values.erase(values.begin() + index);
            return v;
        };
        const float r = take(replay.Range(0, 3));
        const float g = take(replay.Range(0, 2));
        ExpectColor(drawn, {r, g, values[0], 1});
        // Equal next bits show that both generators made the same number of draws, which a
        // matching colour alone would not prove.
        EXPECT_EQ(engine::Random::Global().NextBits(), replay.NextBits());
    }
}

TEST(QuillerColors, TestConsoleColorsWritesTheNineLinesInOrder) {
    // Must exist before the call below, or the lines would not be captured.
    engine::LogCapture log;
    QuillerColors::TestConsoleColors();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<color=white>Color test. WHITE.</color> WHITE.",
                         "<color=yellow>Color test. YELLOW.</color> YELLOW.",
                         "<color=cyan>Color test. CYAN.</color> CYAN.",
                         "<color=red>Color test. RED.</color> RED.",
                         "<color=blue>Color test. BLUE.</color> BLUE.",
                         "<color=magenta>Color test. MAGENTA.</color> MAGENTA.",
                         "<color=green>Color test. GREEN.</color> GREEN.",
                         "<color=black>Color test. BLACK.</color> BLACK.",
                         "<color=grey>Color test. GREY.</color> GREY.",
                     }));
}
