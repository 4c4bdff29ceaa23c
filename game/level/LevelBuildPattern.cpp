/*
 * Hands out a level's zone sequence through one counter and can refill that sequence at random.
 * MakeRandomPattern draws both ends from the box zones and the inside through RandomSection, which
 * passes on to the box or obstacle draw. It leaves the counter as it is, so Initialize has to
 * rewind it before zones are taken.
 */
#include "game/level/LevelBuildPattern.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/flow/GameManager.h"

namespace game {
namespace {

// r uniform over the whole numbers of [0, last], both ends included.
int Draw(int last) { return engine::Random::Global().Range(0, last + 1); }

}  // namespace

Level::ZoneType LevelBuildPattern::NextZoneType() {
    ++counter;
    return zonesForBuild[static_cast<std::size_t>(counter)];
}

bool LevelBuildPattern::AllZonesAreBuilt() const {
    // With 18 zones this turns true once entry 17 is handed out; an empty sequence counts as built
    // at once, since -1 + 1 >= 0.
    return counter + 1 >= static_cast<int>(zonesForBuild.size());
}

void LevelBuildPattern::MakeRandomPattern() {
    // A negative stored index would shorten the level below its two box zones (or to nothing).
    const int levelIndex = std::clamp(GameManager::instance->levelIndex, 0, kMaxZones - 18);
    zonesForBuild.assign(static_cast<std::size_t>(levelIndex + 18), Level::ZoneType::None);
    zonesForBuild.front() = RandomBoxSection();
    for (std::size_t i = 1; i + 1 < zonesForBuild.size(); ++i) zonesForBuild[i] = RandomSection(levelIndex);
    zonesForBuild.back() = RandomBoxSection();
}

Level::ZoneType LevelBuildPattern::RandomSection(int levelIndex) {
    // Obstacles take 21 of 101 values at level index 0, and 121 of 201 at index 100.
    const int r = Draw(levelIndex + 100);
    if (r <= 25) return Level::ZoneType::ColorChanger;
    if (r <= 79) return RandomBoxSection();
    return RandomObstacleSection();
}

Level::ZoneType LevelBuildPattern::RandomBoxSection() {
    // Of the 101 values OneRow gets 21, TwoRows 20, ThreeRows and FourRows 25 each, SinCurve 10.
    const int r = Draw(100);
    if (r <= 20) return Level::ZoneType::OneRow;
    if (r <= 40) return Level::ZoneType::TwoRows;
    if (r <= 65) return Level::ZoneType::ThreeRows;
    if (r <= 90) return Level::ZoneType::FourRows;
    return Level::ZoneType::SinCurve;
}

Level::ZoneType LevelBuildPattern::RandomObstacleSection() {
    return Draw(100) <= 33 ? Level::ZoneType::SomeWalls : Level::ZoneType::Saw;
}

}  // namespace game
