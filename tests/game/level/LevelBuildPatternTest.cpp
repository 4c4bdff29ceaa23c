/*
 * Checks how a level gets its list of zones and hands it out. Prepare chooses a pattern by the
 * level's pattern type and the level index of the flow, and NextZoneType then gives out its
 * entries until AllZonesAreBuilt is true. A random pattern is drawn anew by each MakeRandomPattern
 * call, with a length that follows the level index, so the tests set the index before they draw or
 * prepare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "LevelScene.h"

using game::Level;
using ZoneType = game::Level::ZoneType;

namespace {

bool IsBoxZone(ZoneType t) {
    return t == ZoneType::OneRow || t == ZoneType::TwoRows || t == ZoneType::ThreeRows || t == ZoneType::FourRows ||
           t == ZoneType::SinCurve;
}

}  // namespace

// Length L + 18 (a negative stored index counts as 0, and the length stops growing at the
// most zones a level holds), a box zone first and last, and never a zone that builds nothing
// in between.
TEST(LevelBuildPattern, RandomPatternLengthAndEnds) {
    level_testing::LevelScene s;
    game::LevelBuildPattern& pattern = *s.level().RandomizedPattern();
    // 981 is the last index below the limit, 981 + 18 = 999, and 982 reaches it with 1000. With
    // INT_MAX a plain int sum would overflow, so the index has to be limited before 18 is added.
    const struct {
        int levelIndex;
        std::size_t length;
    } cases[] = {{0, 18}, {1, 19}, {7, 25}, {-3, 18}, {981, 999}, {982, 1000}, {100000000, 1000}, {INT_MAX, 1000}};
    for (const auto& c : cases) {
        s.flow().levelIndex = c.levelIndex;
        // Collected over all 200 draws of a level index, because a single sequence need not hold
        // both a gate and an obstacle.
        bool sawGate = false, sawObstacle = false;
        for (int draw = 0; draw < 200; ++draw) {
            pattern.MakeRandomPattern();
            const std::vector<ZoneType>& zones = pattern.ZonesForBuild();
            ASSERT_EQ(zones.size(), c.length) << "level index " << c.levelIndex;
            EXPECT_TRUE(IsBoxZone(zones.front()));
            EXPECT_TRUE(IsBoxZone(zones.back()));
            for (ZoneType t : zones) {
                EXPECT_NE(t, ZoneType::None);
                EXPECT_NE(t, ZoneType::FinishZone);
                sawGate |= t == ZoneType::ColorChanger;
                sawObstacle |= t == ZoneType::Saw || t == ZoneType::SomeWalls;
            }
        }
        EXPECT_TRUE(sawGate && sawObstacle) << "the middle draws every kind of zone";
    }
}

// The pattern is consumed one entry per call, and a new level starts it over.
TEST(LevelBuildPattern, HandsOutEntriesFrontToBack) {
    level_testing::LevelScene s;
    game::LevelBuildPattern& pattern = *s.level().TestBuildPattern();
    pattern.SetZonesForBuild({ZoneType::Saw, ZoneType::OneRow});
    pattern.Initialize();
    EXPECT_FALSE(pattern.AllZonesAreBuilt());
    EXPECT_EQ(pattern.NextZoneType(), ZoneType::Saw);
    EXPECT_EQ(pattern.NextZoneType(), ZoneType::OneRow);
    EXPECT_TRUE(pattern.AllZonesAreBuilt());
    pattern.Initialize();
    // The counter stands one before the first entry, so the next call moves it to entry 0.
    EXPECT_EQ(pattern.counter, -1);
    EXPECT_EQ(pattern.NextZoneType(), ZoneType::Saw);

    // An empty pattern counts as fully built from the start, so a loop that asks AllZonesAreBuilt
    // first never asks for an entry.
    pattern.SetZonesForBuild({});
    pattern.Initialize();
    EXPECT_TRUE(pattern.AllZonesAreBuilt());
}

// Prebuilt patterns by level index; an index outside them, below or above, plays pattern 0.
TEST(LevelBuildPattern, LevelPicksItsPattern) {
    level_testing::LevelScene s;
    ASSERT_EQ(s.level().usedPatternType, Level::UsedBuildPattern::PreBuiltPatterns);
    const auto& patterns = s.flow().buildPatterns;
    const int count = static_cast<int>(patterns.size());
    ASSERT_GE(count, 2);
    // The last valid index and the one right after it sit side by side here: count - 1 plays its
    // own pattern, count falls back to pattern 0 and does not wrap round by remainder, as count +
    // 4 shows.
    const struct {
        int levelIndex;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {count - 1, count - 1}, {count, 0}, {count + 4, 0}, {-1, 0}, {-100, 0}};
    for (const auto& c : cases) {
        s.flow().levelIndex = c.levelIndex;
        s.Prepare();
        EXPECT_EQ(s.level().buildPattern, patterns[static_cast<std::size_t>(c.expected)]) << "level index " << c.levelIndex;
    }

    s.level().usedPatternType = Level::UsedBuildPattern::TestPattern;
    s.Prepare();
    EXPECT_EQ(s.level().buildPattern, s.level().TestBuildPattern());
    // Prepare also has to draw the random pattern, not just select it: the length of 20 is 2 + 18
    // for the index set here.
    s.level().usedPatternType = Level::UsedBuildPattern::RandomizedPattern;
    s.flow().levelIndex = 2;
    s.Prepare();
    EXPECT_EQ(s.level().buildPattern, s.level().RandomizedPattern());
    EXPECT_EQ(s.level().buildPattern->ZonesForBuild().size(), 20u);
}
