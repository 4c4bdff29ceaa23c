// The authored shapes and materials of everything the level places, read once from [level]
// and [finish] and shared by the pool templates and the finish objects. Sizes in world units.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "game/level/Box.h"

namespace engine {
class BoxCollider;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace game {

class ConfigReader;
class GameAssets;

struct LevelLooks {
    float width = 0;  // road width the one-row zones use
    engine::Vec3 roadSize{0};
    engine::Vec3 boxSize{0};
    float boxBevel = 0;
    BoxSizeType boxSizeType = BoxSizeType::Normal;
    engine::Vec3 gateSize{0};
    engine::Vec3 wallSize{0};
    engine::Vec3 sawSize{0};  // x: blade diameter, y: height of the cutting area, z: thickness

    engine::Vec3 speedArrowsSize{0};
    std::string finishLabelText;
    engine::Vec3 finishLabelPosition{0};  // relative to the finish zone object
    engine::Vec3 finalObstacleSize{0};
    float finalObstacleY = 0;
    engine::Vec3 finalWallSize{0};
    engine::Vec3 zoneSize{0};
    engine::Color defaultZoneColor;

    std::shared_ptr<engine::Material> road, roadLine, wall, wallStripe, steel, rail, finalObstacle, finalWall,
        speedArrows, zone, zoneUpright;

    // Reads and validates both tables; problems go to `config`.
    static LevelLooks& Read(ConfigReader& config, GameAssets& assets);
};

// A child object drawing `mesh` with `material` at `localPosition` under `parent`.
engine::MeshRenderer& AddMeshChild(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                                   std::shared_ptr<engine::Material> material, engine::Vec3 localPosition);

// A box collider on `object`: `size` and `center` in its own frame, a trigger or solid, tagged.
engine::BoxCollider& AddBoxCollider(engine::GameObject& object, engine::Vec3 size, engine::Vec3 center, bool trigger,
                                    const char* tag = "");

}  // namespace game
