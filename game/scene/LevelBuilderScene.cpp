/*
 * Builds the level object with its road and finish pieces, and gives its materials to the effect
 * manager. BuildLevel prepares the game colours, the looks and the object templates first, then
 * makes the fixed pieces under the level and passes them over in one Level::Link call. It reads
 * the pattern links and the effect manager from the context, so the builders that set them have to
 * run before it.
 */
#include "game/scene/LevelBuilderScene.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/Texture.h"
#include "game/level/Level.h"
#include "game/level/Saw.h"
#include "game/truck/Player.h"
#include "game/effects/EffectManager.h"
#include "game/scene/LevelLooks.h"
#include "game/scene/LevelObjectTemplates.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeshShapes;
using engine::Vec3;

constexpr float kRoadLineWidth = 0.12f;
constexpr int kArrowTexturePixels = 64;

// Chevrons pointing forward (+v), repeating along v; transparent between them.
std::shared_ptr<engine::Texture> ArrowTexture() {
    auto texture = std::make_shared<engine::Texture>(kArrowTexturePixels, kArrowTexturePixels);
    for (int y = 0; y < kArrowTexturePixels; ++y) {
        for (int x = 0; x < kArrowTexturePixels; ++x) {
            const float u = static_cast<float>(x) / (kArrowTexturePixels - 1);
            const float v = 1 - static_cast<float>(y) / (kArrowTexturePixels - 1);  // row 0 is the top
            // The value falls as a texel leaves the middle column, which bends the stripes.
            // Subtracting the floor keeps the fraction between 0 and 1 for negative values too: v
            // 0.1 at 0.3 from the middle gives -0.2, fraction 0.8, so clear. Columns 0.42 or more
            // from the middle stay clear as a margin.
            const float along = v - std::fabs(u - 0.5f);
            const bool stripe = along - std::floor(along) < 0.35f && std::fabs(u - 0.5f) < 0.42f;
            texture->SetPixel(x, y, stripe ? engine::Color::White() : engine::Color::Clear());
        }
    }
    // The first and last rows have v 1 and 0, whose fractions match, so the stripes continue
    // across the seam.
    texture->SetWrap(engine::Texture::Wrap::Repeat);
    return texture;
}

GameObject& MakeRoad(GameObject& level, const LevelLooks& looks) {
    const Vec3 size = looks.roadSize;
    GameObject& road = level.scene().CreateObject("Road", &level);
    AddBoxCollider(road, size, {0, 0, 0}, false);
    AddMeshChild(road, "Surface", MeshShapes::Box(size), looks.road, {0, 0, 0});
    // One mesh serves both lines. It is centred on the road's top face, so half its 0.02 height
    // shows above the surface.
    auto line = MeshShapes::Box({kRoadLineWidth, 0.02f, size.z});
    // Centres each line two widths in from the edge: on a road 8 wide, 4 - 0.24 = 3.76, leaving
    // 0.18 between the line and the edge.
    const float lineX = size.x * 0.5f - kRoadLineWidth * 2;
    AddMeshChild(road, "Left Line", line, looks.roadLine, {-lineX, size.y * 0.5f, 0});
    AddMeshChild(road, "Right Line", line, looks.roadLine, {lineX, size.y * 0.5f, 0});
    return road;
}

LevelObject& MakeFinishZone(GameObject& level, const LevelLooks& looks) {
    const Vec3 size = looks.speedArrowsSize;
    GameObject& object = level.scene().CreateObject("Finish Zone", &level);
    LevelObject& finishZone = object.AddComponent<LevelObject>();
    finishZone.size = size;
    finishZone.CalculateHalfSize();
    AddBoxCollider(object, size, {0, size.y * 0.5f, 0}, true, "SpeedArrows");

    looks.speedArrows->SetTexture(engine::Material::kBaseMap, ArrowTexture());
    // Repeats the square texture by length over width so it is not stretched: a zone 6 wide and 30
    // long shows 5 tiles of 6 by 6. This relies on the texture's repeat wrap.
    looks.speedArrows->SetTextureScale(engine::Material::kBaseMap, {1, size.z / size.x});
    engine::MeshRenderer& arrows =
        AddMeshChild(object, "Speed Arrows", MeshShapes::Plane(size.x, size.z), looks.speedArrows, {0, 0.015f, 0});
    arrows.castShadows = false;
    return finishZone;
}

// Made as a child of the finish zone, so finishLabelPosition is relative to the zone.
GameObject& MakeFinishLabel(GameObject& finishZone, const LevelLooks& looks) {
    GameObject& object = finishZone.scene().CreateObject("Finish Label", &finishZone);
    object.transform().SetLocalPosition(looks.finishLabelPosition);
    engine::TextLabel3D& label = object.AddComponent<engine::TextLabel3D>();
    label.text = looks.finishLabelText;
    label.size = 1.6f;
    // The word stands against the sky, which a gate may have turned almost white.
    label.outlineWidth = 0.12f;
    label.outlineColor = engine::Color(0.1f, 0.1f, 0.16f, 1);
    return object;
}

// Collider and body are centred on the object, so finalObstacleY is the height of the obstacle's
// middle, not of its base.
GameObject& MakeFinalObstacle(GameObject& level, const LevelLooks& looks) {
    GameObject& object = level.scene().CreateObject("Final Obstacle", &level);
    object.transform().SetPosition({0, looks.finalObstacleY, 0});
    AddBoxCollider(object, looks.finalObstacleSize, {0, 0, 0}, false, "Final Obstacle");
    AddMeshChild(object, "Body", MeshShapes::BevelledBox(looks.finalObstacleSize, 0.08f), looks.finalObstacle, {0, 0, 0});
    return object;
}

// Collider and body are both raised by half the height, so the object's origin lies at the wall's
// foot.
GameObject& MakeFinalWall(GameObject& level, const LevelLooks& looks) {
    const Vec3 size = looks.finalWallSize;
    GameObject& object = level.scene().CreateObject("Final Wall", &level);
    AddBoxCollider(object, size, {0, size.y * 0.5f, 0}, false);
    AddMeshChild(object, "Body", MeshShapes::Box(size), looks.finalWall, {0, size.y * 0.5f, 0});
    return object;
}

// The truck's limits the builder keeps a way through for; the truck builder validates the same keys.
TruckReach ReadTruckReach(ConfigReader& config) {
    TruckReach reach;
    reach.colliderSize = config.Size("truck.colliderSize");
    reach.colliderCenter = config.Vec3("truck.colliderCenter");
    reach.lateralBound = Player::kRoadBound;
    reach.maxStrafe = config.Float("truck.maxStrafe", 0.01f, 1000);
    reach.minSpeed = config.Float("truck.minSpeed", 0.1f, 1000);
    // minSpeed must be read first, as it is the lower limit here: with a minimum of 8, a maximum
    // of 5 is rejected.
    reach.maxSpeed = config.Float("truck.maxSpeed", reach.minSpeed, 1000);
    return reach;
}

}  // namespace

Level& BuildLevel(GameSceneContext& ctx) {
    BuildGameColors(ctx);
    LevelLooks& looks = LevelLooks::Read(ctx.config, ctx.assets);
    RegisterLevelObjectTemplates(ctx, looks);

    GameObject& object = ctx.scene.CreateObject("Level");
    Level& level = object.AddComponent<Level>();
    level.width = looks.width;
    level.roadLength = looks.roadSize.z;
    // Uses the same looks that were given to the templates; sizes taken from elsewhere could
    // disagree with the obstacles on the road.
    level.passability.emplace(ReadTruckReach(ctx.config), looks.wallSize, looks.sawSize, Saw::kStrafeAmplitude);

    // Stays at PreBuiltPatterns, the default in SceneLinks, unless an earlier builder has chosen
    // another kind.
    level.usedPatternType = ctx.links.usedPatternType;

    Level::Links links;
    links.testBuildPattern = ctx.links.testBuildPattern;
    links.randomizedPattern = ctx.links.randomizedPattern;
    links.road = &MakeRoad(object, looks);
    // Places the road's middle: one 0.2 thick has its top at height 0, and one 400 long runs from
    // z 0 to 400.
    links.road->transform().SetPosition({0, -0.1f, 200});
    links.finishZone = &MakeFinishZone(object, looks);
    links.finishLabel = &MakeFinishLabel(links.finishZone->gameObject(), looks);
    links.finalObstacle = &MakeFinalObstacle(object, looks);
    links.finalWall = &MakeFinalWall(object, looks);
    // The road stays active. The label needs no entry, as it hangs under the finish zone.
    for (GameObject* hidden : {&links.finishZone->gameObject(), links.finalObstacle, links.finalWall})
        hidden->SetActive(false);
    level.Link(links);

    // The effect manager animates these: it scrolls the arrows and recolours the zone row.
    if (EffectManager* effects = ctx.links.effectManager) {
        effects->roadMaterial = looks.road;
        effects->speedArrowMaterial = looks.speedArrows;
        effects->multiplierZoneMaterial = looks.zone;
        effects->defaultMultiplierZoneColor = looks.defaultZoneColor;
    }

    ctx.links.level = &level;
    return level;
}

}  // namespace game
