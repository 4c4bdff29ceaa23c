/*
 * Turns the walls and saws standing in the level into plain records, has Passability split them
 * into runs, and tests the runs in turn. The first blocked run ends the check, so the run count
 * covers those tested up to and including it, and `blocked` stays empty when all pass.
 */
#include "game/devtools/LevelChecker.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "game/level/Level.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"

namespace game {
namespace {

std::string ZoneName(const Level& level, int zone) {
    const std::vector<Level::ZoneType>& zones = level.buildPattern->ZonesForBuild();
    if (zone < 0 || zone >= static_cast<int>(zones.size())) return "opening";
    return fmt::format("{} {}", zone, Level::ZoneTypeName(zones[static_cast<std::size_t>(zone)]));
}

}  // namespace

LevelCheck CheckLevel(const Level& level) {
    // Where the objects actually stand, not where the builder meant them to.
    std::vector<PlacedObstacle> placed;
    for (const LevelObject* object : level.levelObjects) {
        const engine::Vec3 at = object->transform().position();
        // A wall is recorded with its x and a saw with its time offset, the other value being 0;
        // other objects are skipped.
        if (dynamic_cast<const Wall*>(object))
            placed.push_back({PlacedObstacle::Kind::Wall, at.x, at.z, 0});
        else if (auto* saw = dynamic_cast<const Saw*>(object))
            placed.push_back({PlacedObstacle::Kind::Saw, 0, at.z, saw->TimeOffset()});
    }
    const Passability& passability = *level.passability;
    LevelCheck check;
    for (const auto& [first, last] : passability.Runs(placed)) {
        ++check.runs;
        const std::span<const PlacedObstacle> run(placed.data() + first, last - first);
        const std::optional<Blockage> blockage = passability.FindBlockage(run);
        if (!blockage) continue;
        BlockedRun blocked{{}, run.front().z, run.back().z, *blockage};
        for (std::size_t i = first; i < last; ++i) {
            // Placed item i is matched with obstacle i of the level, so the zone names fit only
            // while both list walls and saws in the same order. Without an entry, -1 becomes
            // "opening".
            const int zone = i < level.obstacles.size() ? level.obstacles[i].zone : -1;
            std::string name = ZoneName(level, zone);
            // Neighbours in one zone share a name: zones 4, 4, 5 give two entries.
            if (blocked.zones.empty() || blocked.zones.back() != name) blocked.zones.push_back(std::move(name));
        }
        check.blocked = std::move(blocked);
        return check;
    }
    return check;
}

}  // namespace game
