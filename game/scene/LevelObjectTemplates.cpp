/*
 * Reads the game colours and registers the functions with which the pool makes the level's
 * objects. BuildGameColors has to run before the registration, because the zone template copies
 * the colours for its confetti at that moment. Meshes are built once while registering and held by
 * the registered functions, so all objects of a kind share them; the looks are held by plain
 * pointer and must outlive the pool's use of them. Each Make function creates the object, its
 * level component, collider and drawn children, then hands the component the parts it works with.
 */
#include "game/scene/LevelObjectTemplates.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "game/accessibility/ColorSymbolArt.h"
#include "game/accessibility/ColorSymbolMark.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/GameColor.h"
#include "game/level/MultiplierZone.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"
#include "game/scene/LevelLooks.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeshShapes;
using engine::Scene;
using engine::Vec3;

constexpr int kMinGameColors = 4;  // a four-lane zone needs four different colours
// The bar, the panel and the particle box are sized from this too, so they keep fitting between or
// over the posts when it changes.
constexpr float kGatePostWidth = 0.25f;
constexpr int kSawTeeth = 10;
constexpr float kZoneCatchHeight = 1.2f;  // a box lower than this over a zone's floor is in it

// Appends `part`, moved by `offset`, to `into`.
void AppendMesh(engine::Mesh& into, const engine::Mesh& part, Vec3 offset) {
    // The buffers are copied out, extended and set again as a whole, so appending costs more as
    // the target grows; fine for a few small parts at start-up.
    std::vector<Vec3> positions = into.positions();
    std::vector<Vec3> normals = into.normals();
    std::vector<engine::Vec2> uvs = into.uvs();
    std::vector<std::uint32_t> indices = into.indices();
    // Must be taken before the new positions are added. If the target already has 100 vertices,
    // index 3 of the part becomes 103; without the shift the part's triangles would use the
    // vertices of the first part.
    const auto base = static_cast<std::uint32_t>(positions.size());
    for (Vec3 p : part.positions()) positions.push_back(p + offset);
    // Normals are copied unchanged because the part is only moved. A part that was turned or
    // scaled would need its normals adjusted as well.
    normals.insert(normals.end(), part.normals().begin(), part.normals().end());
    uvs.insert(uvs.end(), part.uvs().begin(), part.uvs().end());
    for (std::uint32_t i : part.indices()) indices.push_back(base + i);
    into.SetPositions(std::move(positions));
    into.SetNormals(std::move(normals));
    into.SetUvs(std::move(uvs));
    into.SetIndices(std::move(indices));
}

// Two posts and a top bar around the gate opening, as one mesh so one renderer paints it.
std::shared_ptr<engine::Mesh> GateFrameMesh(Vec3 gate) {
    auto frame = std::make_shared<engine::Mesh>();
    const auto post = MeshShapes::BevelledBox({kGatePostWidth, gate.y, kGatePostWidth}, 0.05f);
    const auto bar = MeshShapes::BevelledBox({gate.x + kGatePostWidth, kGatePostWidth, kGatePostWidth}, 0.05f);
    // For a gate 4 wide the posts are centred at x = -2 and 2, with outer faces at 2.125 on each
    // side. The bar is 4.25 long, so it ends flush with them. It is centred at the gate's height,
    // so half its thickness rises above that.
    AppendMesh(*frame, *post, {-gate.x * 0.5f, gate.y * 0.5f, 0});
    AppendMesh(*frame, *post, {gate.x * 0.5f, gate.y * 0.5f, 0});
    AppendMesh(*frame, *bar, {0, gate.y, 0});
    return frame;
}

// An emitter whose forward axis points up, centred at `height` over its parent.
engine::ParticleSystem& AddUpwardEmitter(GameObject& parent, const char* name, float height) {
    GameObject& object = parent.scene().CreateObject(name, &parent);
    object.transform().SetLocalPosition({0, height, 0});
    object.transform().SetLocalEulerAngles({-90, 0, 0});
    return object.AddComponent<engine::ParticleSystem>();
}

// The half size is derived from the size, so the two are set together; writing the size alone
// would leave the old half size in place.
void SetExtent(LevelObject& object, Vec3 size) {
    object.size = size;
    object.CalculateHalfSize();
}

// Symbol decals on the faces the camera sees: a box's back and top, a gate panel's back.
struct SymbolDecalMeshes {
    float boxBack, boxTop, gate;  // sides of the square decals
};
constexpr float kSymbolFaceShare = 0.6f;  // of the smaller side of the face the symbol sits on
constexpr float kDecalLift = 0.01f;       // off the face, so depth never hides the decal

// A square decal has to fit the smaller side of its face. A box of 1 x 0.8 x 1.2 gets 0.6 * 0.8 =
// 0.48 on its back and 0.6 * 1 = 0.6 on its top. The gate's share is halved again, so a 4 x 3
// panel gets 0.9 and stays mostly clear.
SymbolDecalMeshes MakeSymbolDecalMeshes(const LevelLooks& looks) {
    const float back = kSymbolFaceShare * std::min(looks.boxSize.x, looks.boxSize.y);
    const float top = kSymbolFaceShare * std::min(looks.boxSize.x, looks.boxSize.z);
    const float gate = kSymbolFaceShare * 0.5f * std::min(looks.gateSize.x, looks.gateSize.y);
    return {back, top, gate};
}

GameObject& MakeBox(Scene& scene, const LevelLooks& looks, const std::shared_ptr<engine::Mesh>& mesh,
                    const SymbolDecalMeshes& decals) {
    GameObject& object = scene.CreateObject("Box");
    Box& box = object.AddComponent<Box>();
    SetExtent(box, looks.boxSize);
    box.sizeType = looks.boxSizeType;
    // Kinematic trigger on the road; the truck and the tower make it solid and dynamic to throw it.
    box.coll = &AddBoxCollider(object, looks.boxSize, {0, looks.boxSize.y * 0.5f, 0}, true, "Box");
    box.rb = &object.AddComponent<engine::RigidBody>();
    box.rb->SetKinematic(true);
    // The body has no material yet, since the template is built before a colour is chosen; the box
    // gets the renderer so that it can be painted later. The mesh is centred on its own origin,
    // hence the lift by half the height.
    box.SetRenderer(&AddMeshChild(object, "Body", mesh, nullptr, {0, looks.boxSize.y * 0.5f, 0}));
    ColorSymbolMark& mark = object.AddComponent<ColorSymbolMark>();
    // The mark gets the address of the box's colour field, not a colour, because none has been
    // chosen at this point. The mark sits on the same object as the box, so the field is there as
    // long as the object is.
    mark.Follow(&box.gameColor);
    // The back face looks towards negative z. With a depth of 1 the decal sits at z = -0.51, just
    // outside the body.
    mark.AddDecal(ColorSymbolMark::Facing::Back, decals.boxBack, {0, looks.boxSize.y * 0.5f, -looks.boxSize.z * 0.5f - kDecalLift});
    mark.AddDecal(ColorSymbolMark::Facing::Up, decals.boxTop, {0, looks.boxSize.y + kDecalLift, 0});
    return object;
}

GameObject& MakeColorChanger(Scene& scene, const LevelLooks& looks, const std::shared_ptr<engine::Mesh>& frameMesh,
                             const std::shared_ptr<engine::Mesh>& panelMesh, const SymbolDecalMeshes& decals) {
    const Vec3 size = looks.gateSize;
    GameObject& object = scene.CreateObject("ColorChanger");
    ColorChanger& gate = object.AddComponent<ColorChanger>();
    SetExtent(gate, size);
    AddBoxCollider(object, size, {0, size.y * 0.5f, 0}, true, "ColorChanger");

    // Like the box body, the frame starts without a material and relies on the gate to paint it
    // through the renderer passed to SetParts.
    engine::MeshRenderer& frame = AddMeshChild(object, "Frame", frameMesh, nullptr, {0, 0, 0});
    // Each gate tints its own see-through panel, so the material is not shared.
    auto panelMaterial = engine::Material::Create(engine::Color::White(), engine::Material::Shading::Unlit,
                                                  engine::Material::Blend::Transparent);
    engine::MeshRenderer& panel = AddMeshChild(object, "Panel", panelMesh, std::move(panelMaterial), {0, size.y * 0.5f, 0});
    panel.castShadows = false;
    ColorSymbolMark& mark = object.AddComponent<ColorSymbolMark>();
    mark.Follow(&gate.gameColor);
    // The panel is a flat quad at z = 0, so the lift alone puts the symbol in front of it; no half
    // depth is needed as on the box.
    mark.AddDecal(ColorSymbolMark::Facing::Back, decals.gate, {0, size.y * 0.5f, -kDecalLift});

    engine::ParticleSystem& ps = AddUpwardEmitter(object, "Particles", size.y * 0.5f);
    ps.main.startLifetime = {1.0f, 1.6f};
    ps.main.startSpeed = {0.4f, 1.0f};
    ps.main.startSize = {0.08f, 0.16f};
    ps.main.maxParticles = 200;
    // At 30 particles a second living at most 1.6 seconds, about 48 are alive at once, well below
    // the limit of 200.
    ps.emission.rateOverTime = 30;
    ps.shape.kind = engine::ParticleSystem::Shape::Kind::Box;
    // The emitter is turned to point up, so its local z runs along the gate's height and its local
    // y along the depth; that is why the height comes last. A gate 4 wide gets a box 3.5 wide,
    // which leaves 0.125 free to the inner face of each post.
    ps.shape.boxSize = {size.x - kGatePostWidth * 2, 0.2f, size.y};

    gate.SetParts(&ps, &frame, &panel);
    return object;
}

GameObject& MakeWall(Scene& scene, const LevelLooks& looks, const std::shared_ptr<engine::Mesh>& bodyMesh,
                     const std::shared_ptr<engine::Mesh>& stripeMesh) {
    const Vec3 size = looks.wallSize;
    GameObject& object = scene.CreateObject("Wall");
    SetExtent(object.AddComponent<Wall>(), size);
    // Solid, unlike the triggers of boxes and gates, so physics bodies are stopped by the wall.
    AddBoxCollider(object, size, {0, size.y * 0.5f, 0}, false, "Wall");
    AddMeshChild(object, "Body", bodyMesh, looks.wall, {0, size.y * 0.5f, 0});
    // The stripe mesh is 0.15 of the wall's height, so centred at 0.8 it covers the band from
    // 0.725 to 0.875 of that height.
    AddMeshChild(object, "Stripe", stripeMesh, looks.wallStripe, {0, size.y * 0.8f, 0});
    return object;
}

GameObject& MakeSaw(Scene& scene, const LevelLooks& looks, const std::shared_ptr<engine::Mesh>& discMesh,
                    const std::shared_ptr<engine::Mesh>& toothMesh, const std::shared_ptr<engine::Mesh>& railMesh) {
    const Vec3 size = looks.sawSize;
    const float radius = size.x * 0.5f;
    GameObject& object = scene.CreateObject("Saw");
    Saw& saw = object.AddComponent<Saw>();
    SetExtent(saw, size);
    // Kinematic, so the sliding saw pushes what it meets instead of passing through it.
    object.AddComponent<engine::RigidBody>().SetKinematic(true);
    AddBoxCollider(object, size, {0, size.y * 0.5f, 0}, false, "Saw");

    // The blade turns about its local z; the disc lies in the blade's xy plane.
    GameObject& blade = scene.CreateObject("Blade", &object);
    // Raised by one radius, so the rim of the disc just touches the ground at y = 0.
    blade.transform().SetLocalPosition({0, radius, 0});
    engine::MeshRenderer& disc = AddMeshChild(blade, "Disc", discMesh, looks.steel, {0, 0, 0});
    // Lays the cylinder's axis along the blade's z, the axis the blade turns about. The turn is on
    // the disc's own object, so the teeth are not affected.
    disc.transform().SetLocalEulerAngles({90, 0, 0});
    for (int i = 0; i < kSawTeeth; ++i) {
        GameObject& pivot = scene.CreateObject("Tooth", &blade);
        // Each pivot stays at the blade's centre and only turns, in steps of 36 degrees for ten
        // teeth. The tooth under it can then use the same offset of one radius and still land at
        // its own place on the rim. The float factor comes first, so the division is not cut to
        // whole numbers.
        pivot.transform().SetLocalEulerAngles({0, 0, 360.0f * static_cast<float>(i) / kSawTeeth});
        // Turned by 45 degrees, the square tooth stands on its corner and points outwards,
        // reaching about 0.18 of the radius past the rim.
        AddMeshChild(pivot, "Edge", toothMesh, looks.steel, {0, radius, 0}).transform().SetLocalEulerAngles({0, 0, 45});
    }
    // The saw gets the blade and not the disc, so that turning it carries the teeth along.
    saw.SetBlade(&blade.transform());

    // The rail is 0.06 high, so a centre at 0.03 lays it on the ground. As a child of the saw it
    // follows the saw's movement unless its own transform is changed, which SetRail gives access
    // to.
    engine::MeshRenderer& rail = AddMeshChild(object, "Rail", railMesh, looks.rail, {0, 0.03f, 0});
    saw.SetRail(&rail.transform());
    return object;
}

GameObject& MakeMultiplierZone(Scene& scene, const LevelLooks& looks, const std::vector<engine::Color>& confettiColors,
                               const std::shared_ptr<engine::Mesh>& floorMesh,
                               const std::shared_ptr<engine::Mesh>& uprightMesh) {
    const Vec3 size = looks.zoneSize;
    GameObject& object = scene.CreateObject("MultiplierZone");
    MultiplierZone& zone = object.AddComponent<MultiplierZone>();
    SetExtent(zone, size);
    zone.renderer = &AddMeshChild(object, "Floor", floorMesh, looks.zone, {0, 0, 0});
    // Flying boxes land and slide on the solid floor; the untagged trigger above it catches them.
    AddBoxCollider(zone.renderer->gameObject(), size, {0, 0, 0}, false);
    // Starts exactly at the top of the floor. With a floor 0.2 thick the centre is 0.1 + 0.6 =
    // 0.7, and the trigger covers y from 0.1 to 1.3. It is kept because the zone needs it in
    // SetParts.
    engine::BoxCollider& trigger =
        AddBoxCollider(object, {size.x, kZoneCatchHeight, size.z}, {0, size.y * 0.5f + kZoneCatchHeight * 0.5f, 0}, true);

    // The wall is 0.6 high and 0.1 thick, so it stands from y = 0 to 0.6 with its back flush with
    // the zone's near edge. For a zone 3 deep it covers z from -1.5 to -1.4.
    engine::MeshRenderer& upright =
        AddMeshChild(object, "Wall", uprightMesh, looks.zoneUpright, {0, 0.3f, -size.z * 0.5f + 0.05f});
    upright.castShadows = false;

    GameObject& labelObject = scene.CreateObject("Label", &object);
    engine::TextLabel3D& label = labelObject.AddComponent<engine::TextLabel3D>();
    label.size = 1.4f;
    zone.label = &label;

    engine::ParticleSystem& confetti = AddUpwardEmitter(object, "Confetti", 0.2f);
    // The confetti neither loops nor starts by itself, and its steady rate is 0, so particles come
    // only from the burst after something plays the system. The zone receives it in SetParts for
    // that.
    confetti.main.looping = false;
    confetti.main.playOnAwake = false;
    confetti.main.duration = 1;
    confetti.main.startLifetime = {1.5f, 2.5f};
    confetti.main.startSpeed = {4, 7};
    confetti.main.startSize = {0.12f, 0.22f};
    confetti.main.startColorChoices = confettiColors;
    confetti.main.gravityModifier = 0.6f;
    confetti.main.angularVelocity = {-360, 360};
    confetti.emission.rateOverTime = 0;
    confetti.emission.bursts = {engine::ParticleSystem::Burst{0, 60, 1, 0.1f}};
    confetti.shape.angle = 30;

    zone.SetParts(&trigger, &upright.gameObject(), &confetti);
    return object;
}

// The symbol is a name of ColorSymbolArt's; its decal material is made once per colour.
void ReadColorSymbol(ConfigReader& config, const std::string& path, GameColor& gameColor) {
    const std::string name = config.String(path);
    // True only while the whole config has no problem, not just this entry. After an earlier
    // failure the symbol and its material therefore stay unset.
    if (!config.ok()) return;
    const std::optional<GameColor::Symbol> symbol = ColorSymbolArt::Parse(name);
    if (!symbol) {
        config.Fail(path, fmt::format("{}, found \"{}\"", ColorSymbolArt::AllNames(), name));
        return;
    }
    gameColor.symbol = *symbol;
    gameColor.symbolMaterial = ColorSymbolArt::DecalMaterial(*symbol);
}

}  // namespace

// A missing or too short list returns early and leaves ctx.links.gameColors empty. Other problems
// do not stop the loop, so the list can also hold incomplete colours; it may be used only if the
// config is still ok afterwards.
void BuildGameColors(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    const toml::array* colors = config.Array("colors");
    if (!colors) return;
    if (colors->size() < kMinGameColors) {
        config.Fail("colors", fmt::format("at least {} [[colors]] entries, found {}", kMinGameColors, colors->size()));
        return;
    }
    for (std::size_t i = 0; i < colors->size(); ++i) {
        const std::string path = fmt::format("colors[{}]", i);
        // Owned by the assets, so the plain pointer stored in the links stays valid after this
        // function returns.
        GameColor& gameColor = ctx.assets.Make<GameColor>();
        gameColor.name = config.String(path + ".name");
        gameColor.color = config.Color(path + ".color");
        const engine::Color materialColor = config.Color(path + ".materialColor");
        ReadColorSymbol(config, path + ".symbol", gameColor);
        // The new colour is added to the list only after this loop, so it is never compared with
        // itself and each pair is checked once: four colours give 0 + 1 + 2 + 3 = 6 comparisons.
        // The ok() tests matter, because after a failed read two unset names or symbols could look
        // like duplicates.
        for (const GameColor* earlier : ctx.links.gameColors) {
            if (config.ok() && earlier->name == gameColor.name)
                config.Fail(path + ".name", fmt::format("a name no other colour has, found \"{}\" twice", gameColor.name));
            if (config.ok() && earlier->symbol == gameColor.symbol)
                config.Fail(path + ".symbol", fmt::format("a symbol no other colour has, found \"{}\" twice",
                                                          ColorSymbolArt::Name(gameColor.symbol)));
        }
        gameColor.material = engine::Material::Create(materialColor);
        gameColor.material->name = gameColor.name;
        ctx.links.gameColors.push_back(&gameColor);
    }
}

void RegisterLevelObjectTemplates(GameSceneContext& ctx, const LevelLooks& looks) {
    engine::ObjectPool& pool = ctx.scene.pool;
    const LevelLooks* l = &looks;  // lives in the assets, as long as the scene

    const SymbolDecalMeshes decals = MakeSymbolDecalMeshes(looks);
    auto boxMesh = MeshShapes::BevelledBox(looks.boxSize, looks.boxBevel, 2);
    // Runs later, whenever the pool needs a new box, so nothing local to this function may be
    // captured by reference. The mesh pointer is copied into the function, which keeps the mesh
    // alive and shared.
    pool.RegisterTemplate("Box", [l, boxMesh, decals](Scene& scene) -> GameObject& {
        return MakeBox(scene, *l, boxMesh, decals);
    });

    auto frameMesh = GateFrameMesh(looks.gateSize);
    // The panel reaches exactly from one post's inner face to the other's: a gate 4 wide has them
    // at x = -1.875 and 1.875, and the panel is 3.75 wide.
    auto panelMesh = MeshShapes::Quad(looks.gateSize.x - kGatePostWidth, looks.gateSize.y);
    pool.RegisterTemplate("ColorChanger", [l, frameMesh, panelMesh, decals](Scene& scene) -> GameObject& {
        return MakeColorChanger(scene, *l, frameMesh, panelMesh, decals);
    });

    auto wallMesh = MeshShapes::BevelledBox(looks.wallSize, 0.06f);
    // Slightly larger than the wall in x and z, so the stripe stands out by 0.01 on each side; at
    // equal size the faces would coincide and flicker.
    auto stripeMesh = MeshShapes::Box({looks.wallSize.x + 0.02f, looks.wallSize.y * 0.15f, looks.wallSize.z + 0.02f});
    pool.RegisterTemplate("Wall", [l, wallMesh, stripeMesh](Scene& scene) -> GameObject& {
        return MakeWall(scene, *l, wallMesh, stripeMesh);
    });

    const float radius = looks.sawSize.x * 0.5f;
    // Disc and teeth take only 0.4 and 0.3 of the saw's thickness, while the collider uses all of
    // it. The teeth scale with the radius, so a larger blade keeps its proportions.
    auto discMesh = MeshShapes::Cylinder(radius, looks.sawSize.z * 0.4f, 32);
    auto toothMesh = MeshShapes::Box({radius * 0.25f, radius * 0.25f, looks.sawSize.z * 0.3f});
    // Twice the strafe amplitude plus one blade diameter, so the rail still lies under the whole
    // blade at both ends of its slide.
    auto railMesh = MeshShapes::Box({Saw::kStrafeAmplitude * 2 + looks.sawSize.x, 0.06f, 0.3f});
    pool.RegisterTemplate("Saw", [l, discMesh, toothMesh, railMesh](Scene& scene) -> GameObject& {
        return MakeSaw(scene, *l, discMesh, toothMesh, railMesh);
    });

    std::vector<engine::Color> confettiColors;
    // Copied now and not read again when a zone is made, so colours added to the links after this
    // call never reach the confetti.
    for (const GameColor* color : ctx.links.gameColors) confettiColors.push_back(color->color);
    auto floorMesh = MeshShapes::Box(looks.zoneSize);
    auto uprightMesh = MeshShapes::Box({looks.zoneSize.x, 0.6f, 0.1f});
    pool.RegisterTemplate("MultiplierZone", [l, confettiColors, floorMesh, uprightMesh](Scene& scene) -> GameObject& {
        return MakeMultiplierZone(scene, *l, confettiColors, floorMesh, uprightMesh);
    });
}

}  // namespace game
