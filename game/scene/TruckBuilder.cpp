/*
 * Assembles the truck as a tree of scene objects and gives the Player component pointers to the
 * parts it moves or repaints at run time. BuildTruck reads the looks, then the tuning, then puts
 * the physics on the root and hangs the art below it. Config problems do not stop the building,
 * since a Player reference has to be returned. Body carries the art that bobs, while the collider,
 * the wheels and the camera rotator belong to the root and stay out of the bob.
 */
#include "game/scene/TruckBuilder.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/accessibility/ColorSymbolMark.h"
#include "game/level/GameColor.h"
#include "game/scene/LevelLooks.h"
#include "game/truck/ClickReceiver.h"
#include "game/truck/Player.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeshShapes;
using engine::Vec3;

constexpr float kMaxSpeed = 200;  // world units per second; far beyond anything playable

// The art, in world units relative to the truck's pivot on the road. The chassis and the cab sit
// behind the mast; the fork sticks out in front of it, raised so that the tower rides above the
// body's collider (and above the final obstacle) while road boxes pass under it.
constexpr Vec3 kChassisSize{1.1f, 0.45f, 1.5f};
constexpr Vec3 kChassisCenter{0, 0.47f, -0.15f};
constexpr Vec3 kCabSize{0.9f, 0.55f, 0.7f};
// The cab's underside is at 0.97 - 0.275 = 0.695, exactly the chassis's top at 0.47 + 0.225;
// resizing either box means moving this centre.
constexpr Vec3 kCabCenter{0, 0.97f, -0.4f};
constexpr Vec3 kWindowSize{0.8f, 0.3f, 0.04f};
constexpr float kWindowY = 1.03f;
// The cab spans z from -0.75 to -0.05, so each 0.04 thick pane is centred 0.01 beyond its face and
// stands 0.03 proud of it.
constexpr float kWindowFrontZ = -0.04f;
constexpr float kWindowRearZ = -0.76f;
constexpr Vec3 kMastSize{0.08f, 1.4f, 0.08f};
constexpr float kMastX = 0.36f;
constexpr float kMastZ = 0.62f;
constexpr Vec3 kForkSize{0.9f, 0.08f, 0.9f};
constexpr Vec3 kForkCenter{0, 1.0f, 1.1f};
constexpr Vec3 kBackrestSize{0.8f, 0.4f, 0.05f};
constexpr float kWheelRadius = 0.22f;
constexpr float kWheelWidth = 0.18f;
constexpr float kWheelX = 0.55f;
constexpr float kFrontAxleZ = 0.35f;
constexpr float kRearAxleZ = -0.6f;
constexpr float kHubRadius = 0.1f;
constexpr float kSymbolSize = 0.5f;  // side of the colour symbol on the fork and the chassis's back
// Keeps a decal off the face it lies on; at equal depth the two surfaces would flicker through
// each other.
constexpr float kDecalLift = 0.01f;

struct TruckLooks {
    std::shared_ptr<engine::Material> paint, cab, window, steel, tyre, hub;
};

TruckLooks ReadLooks(ConfigReader& config, const SceneLinks& links) {
    TruckLooks looks;
    // The white fallback keeps front() from being called on an empty list, so the truck can still
    // be built without colours.
    looks.paint = links.gameColors.empty() ? engine::Material::Create(engine::Color::White())
                                           : links.gameColors.front()->material;
    looks.cab = engine::Material::Create(config.Color("truck.cabColor"));
    looks.window = engine::Material::Create(config.Color("truck.windowColor"));
    looks.window->SetFloat(engine::Material::kSmoothness, 0.9f);
    looks.steel = engine::Material::Create(config.Color("truck.steelColor"));
    looks.tyre = engine::Material::Create(config.Color("truck.tyreColor"));
    looks.tyre->SetFloat(engine::Material::kSmoothness, 0.05f);
    looks.hub = engine::Material::Create(config.Color("truck.hubColor"));
    return looks;
}

// A wheel pivot on its axle; the tyre is a cylinder laid on its side so that it rolls about the
// pivot's x axis, with a hub disc on each face.
// The truck's colour symbol on the fork (seen while the tower is empty) and on the back of the
// chassis (always in the camera's view); both ride on the body.
void AddTruckSymbolMark(GameObject& body, Player& player) {
    ColorSymbolMark& mark = body.AddComponent<ColorSymbolMark>();
    // Passes the address of the field, not its value: gameColor is still null while the truck is
    // built, and ApplyGameColor sets it later.
    mark.Follow(&player.gameColor);
    mark.AddDecal(ColorSymbolMark::Facing::Up, kSymbolSize, kForkCenter + Vec3(0, kForkSize.y * 0.5f + kDecalLift, 0));
    mark.AddDecal(ColorSymbolMark::Facing::Back, kSymbolSize,
                  kChassisCenter + Vec3(0, 0, -kChassisSize.z * 0.5f - kDecalLift));
}

// Returns the pivot rather than the tyre because Player overwrites the pivot's local rotation in
// each physics step; the quarter turn that lays the cylinder down survives only on the child.
GameObject& MakeWheel(GameObject& parent, const char* name, Vec3 axle, const TruckLooks& looks) {
    engine::Scene& scene = parent.scene();
    GameObject& pivot = scene.CreateObject(name, &parent);
    pivot.transform().SetLocalPosition(axle);
    GameObject& tyre = scene.CreateObject("Tyre", &pivot);
    tyre.transform().SetLocalEulerAngles({0, 0, 90});
    tyre.AddComponent<engine::MeshRenderer>(MeshShapes::Cylinder(kWheelRadius, kWheelWidth, 20), looks.tyre);
    const auto hubMesh = MeshShapes::Disc(kHubRadius, 16);
    for (const float side : {1.0f, -1.0f}) {
        GameObject& hub = scene.CreateObject("Hub", &tyre);
        // In the tyre's own frame y runs along the axle, so the hubs sit at y = 0.092 and -0.092,
        // just outside the tyre's faces at 0.09 and -0.09.
        hub.transform().SetLocalPosition({0, side * (kWheelWidth * 0.5f + 0.002f), 0});
        hub.transform().SetLocalEulerAngles({side > 0 ? 0.0f : 180.0f, 0, 0});
        hub.AddComponent<engine::MeshRenderer>(hubMesh, looks.hub);
    }
    return pivot;
}

}  // namespace

Player& BuildTruck(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    engine::Scene& scene = ctx.scene;
    const TruckLooks looks = ReadLooks(config, ctx.links);

    GameObject& root = scene.CreateObject("Truck");
    Player& player = root.AddComponent<Player>();
    player.startSpeed = config.Float("truck.startSpeed", 0.1f, kMaxSpeed);
    player.minSpeed = config.Float("truck.minSpeed", 0.1f, kMaxSpeed);
    player.maxSpeed = config.Float("truck.maxSpeed", 0.1f, kMaxSpeed);
    player.speedIncreasing = config.Float("truck.speedIncreasing", 0, kMaxSpeed);
    player.speedDecreasing = config.Float("truck.speedDecreasing", 0, kMaxSpeed);
    player.finalMaxSpeed = config.Float("truck.finalMaxSpeed", 0.1f, kMaxSpeed);
    // Player clamps the tilt between minus and plus this value, and std::clamp needs its lower
    // bound not above its upper one, so a negative value must be refused.
    player.maxTowerTilt = config.Float("truck.maxTowerTilt", 0, 45);
    player.finishingTapForce = config.Float("truck.finishingTapForce", 0, 1);
    player.finishingForceLose = config.Float("truck.finishingForceLose", 0, 1);
    player.finishingLoseDelay = config.Float("truck.finishingLoseDelay", 0, 60);
    player.strafeAcceleration = config.Float("truck.strafeAcceleration", 0.0001f, 100);
    // Has to stay above zero: PhysicsStep divides the sideways speed by it for both the wheel
    // steering and the tower tilt.
    player.maxStrafe = config.Float("truck.maxStrafe", 0.01f, kMaxSpeed);
    // The launch strength divides by the width of the finish run's speed range.
    if (config.ok() && player.finalMaxSpeed <= player.minSpeed)
        config.Fail("truck.finalMaxSpeed", fmt::format("a speed greater than truck.minSpeed ({}), found {}",
                                                       player.minSpeed, player.finalMaxSpeed));

    engine::RigidBody& rb = root.AddComponent<engine::RigidBody>();
    rb.SetMass(config.Float("truck.mass", 0.01f, 10000));
    rb.SetUseGravity(false);
    // Linear damping is zero because StartMove sets the forward speed once and the steering keeps
    // the z velocity it finds; damping would brake the truck.
    rb.SetDamping(0, config.Float("truck.angularDamping", 0, 1));
    player.rb = &rb;

    engine::BoxCollider& collider = root.AddComponent<engine::BoxCollider>();
    collider.SetSize(config.Size("truck.colliderSize"));
    collider.SetCenter(config.Vec3("truck.colliderCenter"));
    collider.tag = "Player";
    collider.friction = 0;
    player.collider = &collider;

    // To bob it, Player rewrites Body's whole local position, so an offset given here would be
    // lost; offsets belong in the centres of the parts.
    GameObject& body = scene.CreateObject("Body", &root);
    player.body = &body;
    player.truckRenderer = &AddMeshChild(body, "Chassis", MeshShapes::BevelledBox(kChassisSize, 0.08f), looks.paint,
                                         kChassisCenter);
    AddMeshChild(body, "Cab", MeshShapes::BevelledBox(kCabSize, 0.06f), looks.cab, kCabCenter);
    const auto window = MeshShapes::Box(kWindowSize);
    for (const float z : {kWindowFrontZ, kWindowRearZ}) AddMeshChild(body, "Window", window, looks.window, {0, kWindowY, z});
    const auto mast = MeshShapes::Box(kMastSize);
    for (const float side : {-1.0f, 1.0f})
        AddMeshChild(body, "Mast", mast, looks.steel, {side * kMastX, 0.2f + kMastSize.y * 0.5f, kMastZ});
    AddMeshChild(body, "Backrest", MeshShapes::Box(kBackrestSize), looks.steel,
                 {0, kForkCenter.y + kBackrestSize.y * 0.5f, kMastZ});
    engine::MeshRenderer& fork = AddMeshChild(body, "Fork", MeshShapes::Box(kForkSize), looks.paint, kForkCenter);
    player.forkRenderer = &fork;
    // The fork's origin is its centre, so half its thickness (0.04) lifts the point to the top
    // face, 1.04 above Body's origin.
    GameObject& base = scene.CreateObject("TowerBasePoint", &fork.gameObject());
    base.transform().SetLocalPosition({0, kForkSize.y * 0.5f, 0});
    player.towerBasePoint = &base.transform();
    AddTruckSymbolMark(body, player);

    // The front wheels come first because PhysicsStep steers indices 0 and 1. An axle height equal
    // to the wheel radius puts the tyre's lowest point at y = 0, and hanging the wheels under the
    // root keeps it there while Body bobs.
    player.wheels = {
        &MakeWheel(root, "Wheel FL", {-kWheelX, kWheelRadius, kFrontAxleZ}, looks),
        &MakeWheel(root, "Wheel FR", {kWheelX, kWheelRadius, kFrontAxleZ}, looks),
        &MakeWheel(root, "Wheel RL", {-kWheelX, kWheelRadius, kRearAxleZ}, looks),
        &MakeWheel(root, "Wheel RR", {kWheelX, kWheelRadius, kRearAxleZ}, looks),
    };

    player.camRotator = &scene.CreateObject("CamRotator", &root).transform();

    ctx.links.player = &player;
    return player;
}

ClickReceiver& AddClickReceiver(GameSceneContext& ctx, engine::GameObject& element) {
    ConfigReader& config = ctx.config;
    ClickReceiver& receiver = element.AddComponent<ClickReceiver>();
    // OnActivated turns this reach into the pixel scale, so a value written afterwards counts only
    // from the next activation.
    receiver.maxSawPosX = config.Float("truck.clickReceiver.maxSawPosX", 0.001f, 1000);
    receiver.sens = config.Float("truck.clickReceiver.sens", 0, 1000);
    return receiver;
}

}  // namespace game
