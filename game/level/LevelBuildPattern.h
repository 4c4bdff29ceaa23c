// One level's zone sequence, handed out front to back. Prebuilt patterns and the test pattern
// are authored; the randomized pattern is regenerated for every level from the level index.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/level/Level.h"

namespace game {

class LevelBuildPattern final : public engine::Component {
public:
    // The most zones one level holds. The random length L + 18 stops growing here, so a huge
    // level index never asks for more zones than memory holds; authored patterns keep to it too.
    static constexpr int kMaxZones = 1000;

    // Index of the zone handed out last; -1 before the first.
    int counter = -1;

    void Initialize() { counter = -1; }
    // Advances the counter and returns that entry; call only while AllZonesAreBuilt is false.
    Level::ZoneType NextZoneType();
    bool AllZonesAreBuilt() const;
    // Replaces the sequence by a random one of length L + 18, L the game flow's level index
    // (a negative index counts as 0, and L stops growing at kMaxZones - 18): a box zone first
    // and last, any zone kind between.
    void MakeRandomPattern();

    const std::vector<Level::ZoneType>& ZonesForBuild() const { return zonesForBuild; }
    void SetZonesForBuild(std::vector<Level::ZoneType> zones) { zonesForBuild = std::move(zones); }

private:
    // Gate 26 of L + 101, box zone 54, obstacle the rest (the obstacle share grows with L).
    Level::ZoneType RandomSection(int levelIndex);
    Level::ZoneType RandomBoxSection();
    Level::ZoneType RandomObstacleSection();

    std::vector<Level::ZoneType> zonesForBuild;
};

}  // namespace game
