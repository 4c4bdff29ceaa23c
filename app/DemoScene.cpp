/*
 * Builds a self-running showcase scene and keeps it moving. Build creates the objects once, with
 * small helpers for textures, meshes, gates and confetti. After that DemoDirector moves the rig
 * each frame, and the truck, camera, sky, tower and confetti follow because they hang under it.
 * The palette materials are shared by the cab, the tower and the boxes on the road, so the
 * director swaps which material the tower uses and leaves the materials themselves alone. Build
 * must finish before the first frame, because it fills in the pointers the director works with.
 */
#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vec3;

// Build makes one material per entry in this order, so index 3 is the cab's blue. The box and gate
// loops wrap their indices with a literal 6, which has to follow the number of entries.
const Color kPalette[] = {
    {1.00f, 0.27f, 0.36f, 1}, {1.00f, 0.78f, 0.10f, 1}, {0.16f, 0.82f, 0.45f, 1},
    {0.15f, 0.62f, 1.00f, 1}, {0.67f, 0.38f, 1.00f, 1}, {1.00f, 0.50f, 0.16f, 1},
};
// Shared by the fog, the camera background and one end of the sky gradient, so the distance fades
// into the backdrop without an edge.
const Color kHorizon{0.80f, 0.90f, 1.00f, 1};
const Color kSkyTop{0.30f, 0.62f, 0.98f, 1};
// The last multiplier tile ends at z = 132.2, so the truck passes all ten before the restart. At
// speed 6 a lap takes 22.5 seconds.
constexpr float kLoop = 135;  // the drive starts over after this many units

// One pixel of width is enough, as the colour changes along y only. The power of 1.6 holds the
// blend near top for longer: 0.5 becomes about 0.33.
std::shared_ptr<engine::Texture> Gradient(Color top, Color bottom) {
    auto t = std::make_shared<engine::Texture>(1, 128);
    for (int y = 0; y < 128; ++y) t->SetPixel(0, y, engine::Lerp(top, bottom, std::pow(y / 127.0f, 1.6f)));
    return t;
}

// White in the middle, fading to clear at the rim.
std::shared_ptr<engine::Texture> SoftDisc() {
    constexpr int kSize = 64;
    auto t = std::make_shared<engine::Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = glm::length(engine::Vec2(x + 0.5f, y + 0.5f) / float(kSize) * 2.0f - 1.0f);
            const float core = std::clamp((0.45f - r) * 12, 0.0f, 1.0f);
            // The clamp matters in the corners, where 1 - r is negative and squaring it below
            // would bring the glow back.
            const float halo = std::clamp(1 - r, 0.0f, 1.0f) * 0.35f;
            t->SetPixel(x, y, {1, 1, 1, std::max(core, halo * halo * 3)});
        }
    return t;
}

// Lane stripes along the road's length; repeats along v.
std::shared_ptr<engine::Texture> RoadStripes() {
    auto t = std::make_shared<engine::Texture>(64, 64, Color(0.93f, 0.94f, 0.97f, 1));
    // The centre stripe fills only half of the rows, so the repeated texture shows dashes with
    // gaps of equal length.
    for (int y = 0; y < 32; ++y)
        for (int x = 30; x < 34; ++x) t->SetPixel(x, y, {0.72f, 0.76f, 0.86f, 1});
    for (int y = 0; y < 64; ++y)
        for (int x : {1, 2, 61, 62}) t->SetPixel(x, y, {1.0f, 0.62f, 0.25f, 1});
    // The road material repeats this texture 60 times along v; with clamping, the edge row would
    // be stretched over the rest.
    t->SetWrap(engine::Texture::Wrap::Repeat);
    t->SetFilter(engine::Texture::Filter::Trilinear);
    return t;
}

// Drives the demo: the truck rolls along the road with the camera behind it and starts over at
// the end; its tower sways; a tap recolours the tower and throws confetti.
class DemoDirector final : public engine::Component {
public:
    // FrameUpdate needs rig and confetti set and colours not empty, because the size of colours is
    // the divisor when the next one is picked.
    GameObject* rig = nullptr;
    std::vector<std::shared_ptr<Material>> colours;
    std::vector<engine::MeshRenderer*> tower;
    engine::ParticleSystem* confetti = nullptr;
    float speed = 6;

    void FrameUpdate() override {
        const float t = static_cast<float>(scene().time.time);
        // After 30 seconds, 30 * 6 = 180 leaves a remainder of 45, so the rig is at z = 45 on its
        // second lap.
        const float z = std::fmod(t * speed, kLoop);
        rig->transform().SetPosition({std::sin(t * 0.7f) * 1.2f, 0, z});
        for (std::size_t i = 0; i < tower.size(); ++i) {
            // The tower sways a little, more at the top.
            const float lean = std::sin(t * 2.1f + 0.4f) * 1.5f * static_cast<float>(i);
            // The angles are local and each box is a child of the one below, so they add up. At
            // the peak the boxes turn 0, 1.5, 3, 4.5 and 6 degrees, which tilts the top one by 15.
            tower[i]->transform().SetLocalEulerAngles({0, 0, lean});
        }
        // A tap, or every few seconds on its own, recolours the tower and throws confetti.
        const int beat = static_cast<int>(t / 3.5f);
        // lastBeat starts at 0, so nothing fires by itself before 3.5 seconds. A tap stores the
        // beat already under way and therefore does not postpone the next automatic change.
        if (scene().input.pointer.pressed || beat != lastBeat) {
            lastBeat = beat;
            current = (current + 1) % colours.size();
            // Changing the colour inside the material instead would also recolour the cab or the
            // road boxes that share it.
            for (auto* box : tower) box->sharedMaterial = colours[current];
            confetti->Play();
        }
    }

private:
    std::size_t current = 0;
    int lastBeat = 0;
};

// The position is relative to parent, or in world space without one. Callers use the returned
// renderer to turn off shadows or to stack the tower.
engine::MeshRenderer& AddMesh(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<Material> material, Vec3 position, GameObject* parent = nullptr) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    return o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

// Hung under the rig so that the burst goes off where the truck is; it stays idle until
// DemoDirector calls Play.
engine::ParticleSystem& Confetti(engine::Scene& scene, GameObject& parent) {
    GameObject& o = scene.CreateObject("Confetti", &parent);
    o.transform().SetLocalPosition({0, 3.5f, 2});
    o.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone points up
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.main.playOnAwake = false;
    ps.main.looping = false;
    ps.main.duration = 1;
    ps.main.startLifetime = {1.5f, 2.5f};
    ps.main.startSpeed = {6, 11};
    ps.main.startSize = {0.18f, 0.32f};
    ps.main.startRotation = {0, 360};
    ps.main.angularVelocity = {-400, 400};
    ps.main.gravityModifier = 0.9f;
    ps.main.drag = 0.6f;
    ps.main.startColorChoices.assign(std::begin(kPalette), std::end(kPalette));
    // With no steady rate, the two bursts are the only source of pieces.
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 90, 1, 0}, {0.15f, 60, 1, 0}};
    ps.shape.angle = 40;
    ps.shape.radius = 0.3f;
    ps.overLifetime.endAlpha = 0.2f;
    auto square = std::make_shared<engine::Texture>(4, 4, Color::White());
    ps.material = Material::Create(Color::White(), Material::Shading::Unlit, Material::Blend::Transparent);
    ps.material->SetTexture(Material::kBaseMap, square);
    return ps;
}

void Gate(engine::Scene& scene, float z, Color color) {
    auto frame = Material::Create({0.95f, 0.96f, 1.0f, 1});
    auto glass = Material::Create({color.r, color.g, color.b, 0.35f}, Material::Shading::Unlit,
                                  Material::Blend::Transparent);
    auto post = engine::MeshShapes::BevelledBox({0.35f, 3.2f, 0.35f}, 0.08f);
    AddMesh(scene, "GatePostL", post, frame, {-2.6f, 1.6f, z});
    AddMesh(scene, "GatePostR", post, frame, {2.6f, 1.6f, z});
    AddMesh(scene, "GateTop", engine::MeshShapes::BevelledBox({5.6f, 0.35f, 0.35f}, 0.08f), frame, {0, 3.2f, z});
    // The inner faces of the posts are at 2.6 - 0.175 = 2.425 on either side, so a width of 4.85
    // just fills the opening. The glass ends at y = 3.0, under the top bar.
    auto& panel = AddMesh(scene, "GateGlass", engine::MeshShapes::Box({4.85f, 2.9f, 0.08f}), glass, {0, 1.55f, z});
    panel.castShadows = false;

    GameObject& o = scene.CreateObject("GateSparkles");
    o.transform().SetPosition({0, 0.2f, z});
    o.transform().SetEulerAngles({-90, 0, 0});
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.main.startLifetime = {0.8f, 1.6f};
    ps.main.startSpeed = {0.8f, 2.0f};
    ps.main.startSize = {0.12f, 0.3f};
    // Lightens the gate's colour for the sparkles: a channel of 0 becomes 0.4 and 1 stays 1.
    ps.main.startColor = {color.r * 0.6f + 0.4f, color.g * 0.6f + 0.4f, color.b * 0.6f + 0.4f, 1};
    ps.emission.rateOverTime = 40;
    ps.shape.kind = engine::ParticleSystem::Shape::Kind::Box;
    ps.shape.boxSize = {5, 0.2f, 0.1f};
    ps.material = Material::Create(Color::White(), Material::Shading::Unlit, Material::Blend::Additive);
}

}  // namespace

void DemoScene::Build(engine::Scene& scene, engine::Renderer& renderer) {
    std::vector<std::shared_ptr<Material>> colours;
    for (const Color& c : kPalette) {
        colours.push_back(Material::Create(c));
        colours.back()->SetFloat(Material::kSmoothness, 0.45f);
    }

    // Light, fog and sky.
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -35, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.color = {1, 0.97f, 0.92f, 1};
    light.intensity = 0.85f;
    light.ambientColor = {0.52f, 0.56f, 0.68f, 1};
    auto& fog = scene.CreateObject("Fog").AddComponent<engine::Fog>();
    fog.color = kHorizon;
    fog.start = 30;
    fog.end = 110;

    // The rig carries the truck; the camera rides behind and above it.
    GameObject& rig = scene.CreateObject("Rig");
    GameObject& cameraObject = scene.CreateObject("Camera", &rig);
    cameraObject.transform().SetLocalPosition({0, 7.5f, -9});
    cameraObject.transform().SetLocalEulerAngles({30, 0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 62;
    camera.backgroundColor = kHorizon;
    // A child of the camera, so the backdrop keeps its distance however far the truck drives.
    GameObject& skyObject = scene.CreateObject("Sky", &cameraObject);
    skyObject.transform().SetLocalPosition({0, 25, 200});
    auto& sky = skyObject.AddComponent<engine::SpriteRenderer>();
    sky.texture = Gradient(kSkyTop, kHorizon);
    sky.size = {600, 300};
    sky.sortingOrder = -100;
    GameObject& sunGlow = scene.CreateObject("SunGlow", &cameraObject);
    sunGlow.transform().SetLocalPosition({-45, 85, 190});
    auto& glow = sunGlow.AddComponent<engine::SpriteRenderer>();
    glow.texture = SoftDisc();
    glow.color = {1, 0.97f, 0.85f, 0.9f};
    glow.size = {60, 60};
    glow.sortingOrder = -90;

    // Sea, road and the stripes that scroll under the truck.
    auto sea = Material::Create({0.22f, 0.62f, 0.95f, 1});
    sea->SetFloat(Material::kSmoothness, 0.9f);
    auto& seaRenderer = AddMesh(scene, "Sea", engine::MeshShapes::Plane(400, 600, 1, 1), sea, {0, -0.6f, 150});
    seaRenderer.castShadows = false;
    auto road = Material::Create(Color::White());
    road->SetTexture(Material::kBaseMap, RoadStripes());
    road->SetTextureScale(Material::kBaseMap, {1, 60});
    road->SetFloat(Material::kSmoothness, 0.15f);
    // One unit high and centred at -0.5, the box has its surface at y = 0, the height the truck,
    // gates and boxes are placed against.
    auto& roadRenderer = AddMesh(scene, "Road", engine::MeshShapes::BevelledBox({6, 1, 240}, 0.12f), road, {0, -0.5f, 90});
    roadRenderer.castShadows = false;

    // The truck: body, cab, fork and a tower of boxes of its colour.
    auto body = Material::Create({0.98f, 0.98f, 1.0f, 1});
    auto dark = Material::Create({0.16f, 0.18f, 0.24f, 1});
    AddMesh(scene, "Body", engine::MeshShapes::BevelledBox({1.6f, 0.9f, 2.0f}, 0.2f), body, {0, 0.65f, -0.4f}, &rig);
    AddMesh(scene, "Cab", engine::MeshShapes::BevelledBox({1.2f, 0.9f, 0.9f}, 0.2f), colours[3], {0, 1.5f, -0.8f}, &rig);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.0f, 0.3f}) {
            GameObject& wheel = scene.CreateObject("Wheel", &rig);
            wheel.transform().SetLocalPosition({x, 0.35f, z});
            // Lays the cylinder on its side, with its axis across the truck. A centre 0.35 up
            // matches the radius, so the wheel touches the road.
            wheel.transform().SetLocalEulerAngles({0, 0, 90});
            wheel.AddComponent<engine::MeshRenderer>(engine::MeshShapes::Cylinder(0.35f, 0.3f, 20), dark);
        }
    AddMesh(scene, "Mast", engine::MeshShapes::Box({1.3f, 2.4f, 0.15f}), dark, {0, 1.2f, 0.7f}, &rig);
    AddMesh(scene, "Fork", engine::MeshShapes::Box({1.2f, 0.08f, 1.2f}), dark, {0, 0.25f, 1.35f}, &rig);

    auto& director = scene.CreateObject("Director").AddComponent<DemoDirector>();
    director.rig = &rig;
    director.colours = colours;
    auto towerBox = engine::MeshShapes::BevelledBox({1, 1, 1}, 0.1f);
    GameObject* below = &rig;
    for (int i = 0; i < 5; ++i) {
        // The first box sits just above the fork, at the same z. The others are placed relative to
        // the box below, where 1.02 leaves a gap of 0.02 between unit boxes.
        auto& box = AddMesh(scene, "TowerBox", towerBox, colours[0], {0, i == 0 ? 0.8f : 1.02f, i == 0 ? 1.35f : 0}, below);
        director.tower.push_back(&box);
        below = &box.gameObject();
    }
    director.confetti = &Confetti(scene, rig);

    // Rows, lanes and a sine curve of boxes to collect, repeated along the road.
    for (int row = 0; row < 14; ++row) {
        const float z = 8 + row * 5.5f;
        // Rows 3, 7 and 11 become gates, at z = 24.5, 46.5 and 68.5.
        if (row % 4 == 3) {
            Gate(scene, z, kPalette[(row + 2) % 6]);
            continue;
        }
        for (int lane = 0; lane < 4; ++lane) {
            const float x = row % 2 ? -1.95f + lane * 1.3f : 2.0f * std::sin(row * 0.9f + lane * 0.45f);
            // Odd rows stand side by side at one z. In even rows each box is 1.3 further on, 3.9
            // in all, which stays short of the next row 5.5 away.
            const float zz = row % 2 ? z : z + lane * 1.3f;
            AddMesh(scene, "Box", towerBox, colours[static_cast<std::size_t>((row + lane) % 6)], {x, 0.5f, zz});
        }
    }

    // Multiplier tiles at the end of the road with their labels lying on them.
    auto tile = engine::MeshShapes::BevelledBox({6, 0.2f, 3.2f}, 0.06f);
    for (int i = 0; i < 10; ++i) {
        const float z = 100 + i * 3.4f;
        auto zone = Material::Create(engine::Lerp({0.35f, 0.2f, 0.85f, 1}, {1.0f, 0.25f, 0.75f, 1}, i / 9.0f));
        auto& r = AddMesh(scene, "Zone", tile, zone, {0, -0.05f, z});
        r.castShadows = false;
        GameObject& labelObject = scene.CreateObject("ZoneLabel");
        // The tile's top is at 0.05, so the label lies 0.02 above it and does not flicker against
        // the surface.
        labelObject.transform().SetPosition({0, 0.07f, z});
        labelObject.transform().SetEulerAngles({90, 0, 0});
        auto& label = labelObject.AddComponent<engine::TextLabel3D>();
        label.text = fmt::format("\u00D7{:.1f}", 1.0 + i * 0.5);
        label.size = 1.6f;
    }

    // A sign over the first gate.
    GameObject& bannerObject = scene.CreateObject("Banner");
    // This is row 3 of the loop above, 8 + 3 * 5.5 = 24.5; the sign does not follow if the rows
    // move.
    bannerObject.transform().SetPosition({0, 4.0f, 24.5f});
    auto& banner = bannerObject.AddComponent<engine::TextLabel3D>();
    banner.text = "COLOUR GATE";
    banner.size = 0.7f;
    banner.color = {1, 1, 1, 1};

    // The title panel and the hint, drawn by the 2D painter over everything.
    renderer.AddOverlayPass([&scene](engine::Painter2D& p) {
        // Read at each draw through the captured reference, so the layout follows the window size
        // and scene must outlive this pass.
        const float w = static_cast<float>(scene.display.width), h = static_cast<float>(scene.display.height);
        // Measures are written for a height of 960; at 1920 a margin of 24 becomes 48.
        const float s = h / 960.0f;
        p.FillRect({24 * s, 28 * s, w - 48 * s, 150 * s}, {1, 1, 1, 0.82f}, 28 * s);
        p.SetFontWeight(engine::FontWeight::Bold);
        p.DrawText({24 * s, 40 * s, w - 48 * s, 70 * s}, "HUE HAULER", 56 * s, {0.18f, 0.2f, 0.32f, 1},
                   engine::TextAlign::MiddleCenter, false);
        p.SetFontWeight(engine::FontWeight::Regular);
        p.DrawText({24 * s, 108 * s, w - 48 * s, 50 * s}, "Level 3   -   Best 128", 30 * s, {0.35f, 0.38f, 0.5f, 1},
                   engine::TextAlign::MiddleCenter, false);
        const engine::Rect button{w * 0.5f - 150 * s, h - 170 * s, 300 * s, 84 * s};
        // The darker copy is drawn first and 6 units lower, so the button leaves a strip of it
        // showing as a shadow. A radius of 42 is half the height and rounds the ends fully.
        p.FillRect({button.x, button.y + 6 * s, button.width, button.height}, {0.1f, 0.35f, 0.7f, 0.5f}, 42 * s);
        p.FillRect(button, {0.2f, 0.6f, 1.0f, 1}, 42 * s);
        p.SetFontWeight(engine::FontWeight::Bold);
        p.DrawText(button, "TAP TO PLAY", 38 * s, Color::White(), engine::TextAlign::MiddleCenter, false);
    });
}

}  // namespace app
