// The one road object lies under everything the level builds, however long the level: under
// the truck, under every zone from the truck on, and past the final obstacle.
#include <gtest/gtest.h>

#include "LevelScene.h"
#include "engine/core/Transform.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/MultiplierZone.h"

using namespace level_testing;

namespace {

// The stretch of z the road covers.
std::pair<float, float> RoadSpan(LevelScene& s) {
    const float centre = s.level().Road()->transform().position().z;
    const float half = s.level().roadLength * 0.5f;
    return {centre - half, centre + half};
}

// Drives a truck as far behind the cursor as the game flow ever lets it be (it asks for the next
// zone only once the truck is within 75 units of the cursor) and checks the road at every step.
void ExpectRoadUnderEverything(LevelScene& s) {
    s.Prepare();
    game::Level& level = s.level();
    float truckZ = 0;
    int steps = 0;
    while (level.lastZoneType != game::Level::ZoneType::FinishZone) {
        truckZ = std::max(truckZ, level.lastBuiltZ - game::Level::kFirstPartEndZ + 0.01f);
        level.BuildNextZone();
        ++steps;
        const auto [from, to] = RoadSpan(s);
        ASSERT_LE(from, truckZ - 20) << "behind the truck at z " << truckZ;
        for (const game::LevelObject* object : level.levelObjects) {
            const float z = object->transform().position().z;
            if (z < truckZ || dynamic_cast<const game::MultiplierZone*>(object)) continue;  // zones are floors of their own
            ASSERT_LE(z, to) << "an object past the road's end at z " << z << " (truck at " << truckZ << ")";
        }
        // The truck stops at the final obstacle with its pivot more than a unit before it.
        ASSERT_GE(to, level.lastZoneType == game::Level::ZoneType::FinishZone
                          ? level.FinalObstacle()->transform().position().z - 1
                          : level.lastBuiltZ);
    }
    const float parkedEnd = 200 + level.roadLength * 0.5f;  // where the road ends as a level is prepared
    EXPECT_GT(level.FinalObstacle()->transform().position().z, parkedEnd) << "a level longer than the parked road";
    EXPECT_GT(steps, 10);
}

}  // namespace

TEST(Road, ReachesPastEveryZoneOfTheLongestLevels) {
    {
        SCOPED_TRACE("the prebuilt level with the most zones");
        LevelScene s;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < s.flow().buildPatterns.size(); ++i)
            if (s.flow().buildPatterns[i]->ZonesForBuild().size() > s.flow().buildPatterns[longest]->ZonesForBuild().size())
                longest = i;
        s.flow().levelIndex = static_cast<int>(longest);
        ExpectRoadUnderEverything(s);
    }
    {
        SCOPED_TRACE("a random level at index 60");
        LevelScene s(LevelScene::Replace(ReadAsset("levels.toml"), "usedPatternType", "\"RandomizedPattern\""));
        s.flow().levelIndex = 60;
        ExpectRoadUnderEverything(s);
    }
}
