// Rules of the road that only show over many levels: how wall zones are laid out, how often
// each kind of zone comes up in a random level as the level number grows, and the colours the
// multiplier row takes, against the values the game's design gives for them.
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "LevelScene.h"
#include "LevelZoneSteps.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/level/Box.h"
#include "game/level/MultiplierZone.h"
#include "game/util/QuillerColors.h"

using namespace level_testing;
using game::Level;
using ZoneType = game::Level::ZoneType;

// Every wall zone as drawn: the first wall 3 units past the cursor, the others 5 apart, 2 to 5
// walls, the cursor left on the last one; over enough zones every count from 2 to 5 comes up.
// The builder's clearance check, which only ever pushes an obstacle further on where a run would
// leave no way through, is taken out here: its mend is pinned by the passability tests.
TEST(LevelRules, WallZonesHoldTwoToFiveWallsThreeThenFiveApart) {
    std::string walls;
    for (int i = 0; i < 40; ++i) walls += std::string(i ? ", " : "") + "\"SomeWalls\"";
    LevelScene s(AfterFiller(walls));
    s.level().passability.reset();
    PrepareAfterFiller(s);
    std::set<std::size_t> counts;
    for (int zone = 0; zone < 40; ++zone) {
        const ZoneBuild build = BuildNext(s);
        const auto placed = build.Of<game::Wall>();
        ASSERT_EQ(placed.size(), build.objects.size()) << "a wall zone places only walls";
        ASSERT_GE(placed.size(), 2u);
        ASSERT_LE(placed.size(), 5u);
        counts.insert(placed.size());
        float z = build.cursorBefore;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            z += i == 0 ? 3.0f : 5.0f;
            EXPECT_NEAR(placed[i]->transform().position().z, z, 1e-3f) << "zone " << zone << ", wall " << i;
        }
        EXPECT_NEAR(build.cursorAfter, z, 1e-3f);
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4, 5}));
}

// Shares of zone kinds in random levels, counted over many drawn sequences. Inside a sequence
// a zone is a gate with 26 of L + 101 chances, a box zone with 54, an obstacle with the rest
// (walls 34 of 101 of those, a saw 67); every box zone, the two ends included, is one row 21
// of 101, two rows 20, three rows 25, four rows 25 and a sine curve 10.
TEST(LevelRules, RandomLevelsDrawZoneKindsInTheirSharesAsTheLevelNumberGrows) {
    LevelScene s;
    game::LevelBuildPattern& pattern = *s.level().RandomizedPattern();
    for (const int level : {0, 50}) {
        SCOPED_TRACE(testing::Message() << "level index " << level);
        s.flow().levelIndex = level;
        std::map<ZoneType, double> inside, boxKinds;
        double insideCount = 0, boxCount = 0;
        for (int draw = 0; draw < 2000; ++draw) {
            pattern.MakeRandomPattern();
            const std::vector<ZoneType>& zones = pattern.ZonesForBuild();
            for (std::size_t i = 0; i < zones.size(); ++i) {
                const ZoneType t = zones[i];
                const bool box = t != ZoneType::ColorChanger && t != ZoneType::SomeWalls && t != ZoneType::Saw;
                if (box) {
                    boxKinds[t] += 1;
                    boxCount += 1;
                }
                if (i == 0 || i + 1 == zones.size()) continue;
                inside[box ? ZoneType::OneRow : t] += 1;  // OneRow stands for any box zone here
                insideCount += 1;
            }
        }
        const double all = level + 101;
        const double obstacle = (level + 21) / all;
        EXPECT_NEAR(inside[ZoneType::ColorChanger] / insideCount, 26 / all, 0.012);
        EXPECT_NEAR(inside[ZoneType::OneRow] / insideCount, 54 / all, 0.012);
        EXPECT_NEAR(inside[ZoneType::SomeWalls] / insideCount, obstacle * 34 / 101, 0.012);
        EXPECT_NEAR(inside[ZoneType::Saw] / insideCount, obstacle * 67 / 101, 0.012);
        const std::pair<ZoneType, double> boxShares[] = {{ZoneType::OneRow, 21},    {ZoneType::TwoRows, 20},
                                                         {ZoneType::ThreeRows, 25}, {ZoneType::FourRows, 25},
                                                         {ZoneType::SinCurve, 10}};
        for (const auto& [kind, chances] : boxShares)
            EXPECT_NEAR(boxKinds[kind] / boxCount, chances / 101, 0.012) << Level::ZoneTypeName(kind);
    }
}

// The row takes the colour of the zone captured last along a gradient from the authored base
// colour through dark purple (0.25, 0, 0.5) at the middle to magenta (1, 0, 1) at x10.0.
TEST(LevelRules, TheMultiplierRowRunsFromItsBaseColourThroughDarkPurpleToMagenta) {
    LevelScene s;
    s.Prepare();
    s.BuildToFinish();
    const std::vector<game::MultiplierZone*> zones = s.Placed<game::MultiplierZone>();
    ASSERT_EQ(zones.size(), 46u);
    const engine::Color base = s.effects().defaultMultiplierZoneColor;
    const engine::Color darkPurple{0.25f, 0, 0.5f, 1}, magenta{1, 0, 1, 1};
    game::Box& box = *s.scene.pool.Take<game::Box>("Box");
    for (const std::size_t index : {std::size_t{10}, std::size_t{30}, std::size_t{45}}) {
        game::MultiplierZone& zone = *zones[index];
        zone.OnTriggerContact(*box.coll);
        ASSERT_EQ(zone.state, game::MultiplierZone::State::Captured);
        const float part = (zone.multiplier - 1) / 9;
        const engine::Color expected = game::QuillerColors::TripleColorGradient(base, darkPurple, magenta, part);
        const engine::Color shown = s.effects().multiplierZoneMaterial->baseColor();
        EXPECT_NEAR(shown.r, expected.r, 1e-5f) << "x" << zone.multiplier;
        EXPECT_NEAR(shown.g, expected.g, 1e-5f) << "x" << zone.multiplier;
        EXPECT_NEAR(shown.b, expected.b, 1e-5f) << "x" << zone.multiplier;
    }
    EXPECT_EQ(s.effects().multiplierZoneMaterial->baseColor(), magenta) << "x10.0 is the gradient's end";
}
