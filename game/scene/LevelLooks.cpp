/*
 * Turns the [level] and [finish] values of the config into one LevelLooks object, and attaches
 * drawn children and box colliders to scene objects. Read makes the object inside the assets and
 * fills it in a single pass with no early return, so after a bad value it still returns an object,
 * and the caller has to check the config before relying on it. The two Add helpers keep no state;
 * the template builders combine them with the sizes and materials read here.
 */
#include "game/scene/LevelLooks.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/scene/ConfigReader.h"
#include "game/scene/GameAssets.h"

namespace game {
namespace {

// The alpha alone picks the blend mode: a colour with alpha 0.5 gives a Transparent material, one
// with alpha 1 an Opaque one. Each call makes a new material named after its config path, so two
// surfaces authored in the same colour can still be changed separately.
std::shared_ptr<engine::Material> ReadMaterial(ConfigReader& config, const std::string& path,
                                               engine::Material::Shading shading = engine::Material::Shading::Lit) {
    const engine::Color color = config.Color(path);
    const auto blend = color.a < 1 ? engine::Material::Blend::Transparent : engine::Material::Blend::Opaque;
    auto material = engine::Material::Create(color, shading, blend);
    material->name = path;
    return material;
}

// An unknown name falls back to Normal, so the caller gets a valid value even on failure. The
// problem is reported only while the config is still ok, so a failed string read is not followed
// by a misleading message about the size name.
BoxSizeType ReadBoxSizeType(ConfigReader& config, const char* path) {
    const std::string name = config.String(path);
    if (name == "Normal") return BoxSizeType::Normal;
    if (name == "Big") return BoxSizeType::Big;
    if (name == "Huge") return BoxSizeType::Huge;
    if (config.ok()) config.Fail(path, fmt::format("\"Normal\", \"Big\" or \"Huge\", found \"{}\"", name));
    return BoxSizeType::Normal;
}

}  // namespace

LevelLooks& LevelLooks::Read(ConfigReader& config, GameAssets& assets) {
    LevelLooks& looks = assets.Make<LevelLooks>();
    // One-row zones draw their offset from [0, width / 2 - 1]: narrower roads have no room.
    looks.width = config.Float("level.width", 2, 100);
    looks.roadSize = config.Size("level.roadSize");
    looks.boxSize = config.Size("level.boxSize");
    looks.boxBevel = config.Float("level.boxBevel", 0, 1);
    looks.boxSizeType = ReadBoxSizeType(config, "level.boxSizeType");
    looks.gateSize = config.Size("level.gateSize");
    looks.wallSize = config.Size("level.wallSize");
    looks.sawSize = config.Size("level.sawSize");
    looks.road = ReadMaterial(config, "level.roadColor");
    looks.roadLine = ReadMaterial(config, "level.roadLineColor");
    looks.wall = ReadMaterial(config, "level.wallColor");
    looks.wallStripe = ReadMaterial(config, "level.wallStripeColor");
    looks.steel = ReadMaterial(config, "level.sawColor");
    // Set on the one steel material that the disc and teeth of all saws share, so a change here
    // shows on every saw.
    looks.steel->SetFloat(engine::Material::kSmoothness, 0.8f);
    looks.rail = ReadMaterial(config, "level.railColor");

    looks.speedArrowsSize = config.Size("finish.speedArrowsSize");
    looks.finishLabelText = config.String("finish.finishLabelText");
    looks.finishLabelPosition = config.Vec3("finish.finishLabelPosition");
    looks.finalObstacleSize = config.Size("finish.finalObstacleSize");
    looks.finalObstacleY = config.Float("finish.finalObstacleY", -10, 10);
    looks.finalWallSize = config.Size("finish.finalWallSize");
    looks.zoneSize = config.Size("finish.zoneSize");
    looks.defaultZoneColor = config.Color("finish.defaultZoneColor");
    looks.finalObstacle = ReadMaterial(config, "finish.finalObstacleColor");
    looks.finalWall = ReadMaterial(config, "finish.finalWallColor");
    looks.speedArrows = ReadMaterial(config, "finish.speedArrowsColor", engine::Material::Shading::Unlit);
    looks.zoneUpright = ReadMaterial(config, "finish.zoneUprightColor");
    // Built straight from the colour instead of through ReadMaterial, so the alpha does not choose
    // the blend mode here. The floor of each zone made from the template starts out with this same
    // material.
    looks.zone = engine::Material::Create(looks.defaultZoneColor);
    looks.zone->name = "Multiplier Zone";
    return looks;
}

// The position is in the parent's frame, so the child moves with it. The returned renderer lets
// the caller turn the child or switch off its shadows. The material may be null: box bodies and
// gate frames are made that way and need one assigned before they show a colour.
engine::MeshRenderer& AddMeshChild(engine::GameObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                                   std::shared_ptr<engine::Material> material, engine::Vec3 localPosition) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent);
    child.transform().SetLocalPosition(localPosition);
    return child.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

// The collider is independent of any mesh, so callers must keep the two in step. Objects with
// their pivot on the ground pass half the height as the centre: a box 2 high needs a centre at y =
// 1 to reach from 0 to 2.
engine::BoxCollider& AddBoxCollider(engine::GameObject& object, engine::Vec3 size, engine::Vec3 center, bool trigger,
                                    const char* tag) {
    engine::BoxCollider& collider = object.AddComponent<engine::BoxCollider>();
    collider.SetSize(size);
    collider.SetCenter(center);
    collider.SetTrigger(trigger);
    collider.tag = tag;
    return collider;
}

}  // namespace game
