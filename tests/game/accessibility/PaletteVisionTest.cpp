// The authored palette under the common colour-vision deficiencies: every pair of material
// colours stays clearly apart for protanopes, deuteranopes and tritanopes, and each colour's
// environment colour is a light, paler colour of its material's hue.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/accessibility/ColorVision.h"
#include "engine/render/Material.h"
#include "game/level/GameColor.h"
#include "game/level/LevelScene.h"

namespace {

using accessibility_test::DeltaE2000;
using accessibility_test::Rgb;
using accessibility_test::Simulate;
using accessibility_test::ToLab;
using accessibility_test::Vision;

// CIEDE2000 of 20 or more reads as a different colour at a glance, not only side by side.
constexpr double kMinimumDifference = 20;
constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};

double DifferenceAs(Vision vision, Rgb p, Rgb q) { return DeltaE2000(ToLab(Simulate(p, vision)), ToLab(Simulate(q, vision))); }

TEST(ColorVision, DifferenceMatchesPublishedPairsAndSimulationLosesTheRightAxis) {
    // Pairs 1, 7 and 17 of Sharma, Wu and Dalal's CIEDE2000 test data.
    EXPECT_NEAR(DeltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
    EXPECT_NEAR(DeltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);

    // Greys look the same to everyone.
    for (Vision vision : kVisions) {
        const Rgb grey = Simulate({0.5, 0.5, 0.5}, vision);
        EXPECT_NEAR(grey.r, 0.5, 0.01);
        EXPECT_NEAR(grey.g, 0.5, 0.01);
        EXPECT_NEAR(grey.b, 0.5, 0.01);
    }
    // Pairs clearly apart to normal sight that one deficiency merges and another keeps apart:
    // the palette's former blue and purple, and a yellow and a pink.
    const struct {
        Rgb p, q;
        Vision merges, keeps;
    } pairs[] = {
        {{0.20, 0.50, 0.96}, {0.64, 0.36, 0.92}, Vision::Deuteranopia, Vision::Tritanopia},
        {{0.20, 0.50, 0.96}, {0.64, 0.36, 0.92}, Vision::Protanopia, Vision::Tritanopia},
        {{0.95, 0.80, 0.55}, {0.95, 0.70, 0.80}, Vision::Tritanopia, Vision::Deuteranopia},
    };
    for (const auto& pair : pairs) {
        EXPECT_GT(DifferenceAs(Vision::Normal, pair.p, pair.q), kMinimumDifference);
        EXPECT_LT(DifferenceAs(pair.merges, pair.p, pair.q), 10);
        EXPECT_GT(DifferenceAs(pair.keeps, pair.p, pair.q), kMinimumDifference);
    }
}

TEST(ColorVision, AuthoredMaterialColoursStayApartUnderEveryDeficiency) {
    level_testing::LevelScene s;
    std::vector<Rgb> palette;
    for (const game::GameColor* color : s.colors()) {
        const engine::Color c = color->material->baseColor();
        palette.push_back({c.r, c.g, c.b});
    }
    ASSERT_GE(palette.size(), 5u);
    for (Vision vision : kVisions)
        for (std::size_t i = 0; i < palette.size(); ++i)
            for (std::size_t j = i + 1; j < palette.size(); ++j)
                EXPECT_GE(DifferenceAs(vision, palette[i], palette[j]), kMinimumDifference)
                    << s.colors()[i]->name << " and " << s.colors()[j]->name << " under vision "
                    << static_cast<int>(vision);
}

// The sky and the sea take `color`: a paler, light colour of the material's own hue. It need
// not lie on the line to white: the sunlit sea brightens it by about a third, so a tint that
// reads as its colour on the sky can wash out to white or drift to cyan there.
TEST(ColorVision, EnvironmentColourIsALightPalerColourOfTheMaterialsHue) {
    const auto hueAndSaturation = [](engine::Color c) {
        const float high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b}), d = high - low;
        const float h = high == c.r ? (c.g - c.b) / d : high == c.g ? 2 + (c.b - c.r) / d : 4 + (c.r - c.g) / d;
        return std::pair{std::fmod(h * 60 + 360, 360.0f), d / high};
    };
    level_testing::LevelScene s;
    for (const game::GameColor* color : s.colors()) {
        const engine::Color m = color->material->baseColor();
        const engine::Color t = color->color;
        const auto [materialHue, materialSaturation] = hueAndSaturation(m);
        const auto [tintHue, tintSaturation] = hueAndSaturation(t);
        const float hueApart = std::min(std::fabs(materialHue - tintHue), 360 - std::fabs(materialHue - tintHue));
        EXPECT_LT(hueApart, 25) << color->name;
        EXPECT_LT(tintSaturation, materialSaturation * 0.8f) << color->name;
        EXPECT_GE(std::max({t.r, t.g, t.b}), 0.7f) << color->name << ": a light sky";
    }
}

}  // namespace
