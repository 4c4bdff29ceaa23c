// The busiest physics moment of a level: the tower's 60 boxes flying over the 46 multiplier
// zones (static triggers) with 300 road boxes (kinematic triggers) still lying on the road.
// One fixed step through the engine's world (transform sync, the Bullet step, pull-back and
// contact tracking) against the same bodies in a bare Bullet world that only steps. The boxes
// are thrown again every 40 steps, outside the timing, so they stay in flight.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

// Times one step of two worlds laid out by the same position and velocity functions, so the gap
// between them is what the engine adds to Bullet. EngineLevel builds its bodies as scene
// components, BareLevel as Bullet objects it owns, and both throw their flying boxes once while
// being built. RunSteps drives either level, calling the step inside the timing and Throw outside
// it. The pool benchmark uses EngineLevel as a populated world and does not step it in its loop.
constexpr int kFlyingBoxes = 60;
constexpr int kZones = 46;
constexpr int kRoadBoxes = 300;
constexpr int kStepsPerThrow = 40;
constexpr float kStep = 0.02f;

// Rows of three, a unit apart: box 7 is at x 0, z 2 and box 299 at x 1, z 99. At y 0.25 a
// half-unit box rests on the road, whose top is at y 0.
Vec3 RoadBoxAt(int i) { return {static_cast<float>(i % 3) - 1.0f, 0.25f, static_cast<float>(i / 3)}; }
// Zones are 7 long and 7 apart, so they join end to end: the first covers z 120 to 127 and the
// last ends at 442, within the road's 500. Their tops stand 0.03 above the road.
Vec3 ZoneAt(int i) { return {0, -0.07f, 120 + 3.5f + 7.0f * static_cast<float>(i)}; }
// A tower of half-unit boxes touching face to face, centres from y 0.5 to 30, standing 2 before
// the first zone.
Vec3 ThrowFrom(int i) { return {0, 0.5f + 0.5f * static_cast<float>(i), 118}; }
// Higher boxes fly faster, from 8 up to 19.8 along z for box 59, which pulls the tower apart.
Vec3 ThrowVelocity(int i) { return {0, 1, 8 + 0.2f * static_cast<float>(i)}; }

struct EngineLevel {
    Scene scene;
    // Holds on to the scene, so it is declared after it and destroyed before it.
    PhysicsWorld world{scene};
    std::vector<RigidBody*> flying;

    EngineLevel() {
        GameObject& road = scene.CreateObject("road");
        road.transform().SetPosition({0, -0.5f, 250});
        road.AddComponent<BoxCollider>().SetSize({6, 1, 500});
        for (int i = 0; i < kRoadBoxes; ++i) {
            GameObject& box = scene.CreateObject("road box");
            box.transform().SetPosition(RoadBoxAt(i));
            box.AddComponent<RigidBody>().SetKinematic(true);
            auto& collider = box.AddComponent<BoxCollider>();
            collider.SetSize(Vec3(0.5f));
            collider.SetTrigger(true);
        }
        for (int i = 0; i < kZones; ++i) {
            GameObject& zone = scene.CreateObject("zone");
            zone.transform().SetPosition(ZoneAt(i));
            auto& collider = zone.AddComponent<BoxCollider>();
            collider.SetSize({5, 0.2f, 7});
            collider.SetTrigger(true);
        }
        for (int i = 0; i < kFlyingBoxes; ++i) {
            GameObject& box = scene.CreateObject("flying box");
            flying.push_back(&box.AddComponent<RigidBody>());
            box.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        }
        scene.Frame(0);  // components join the world
        // The flying boxes were created without a position; this first throw places them.
        Throw();
    }

    void Throw() {
        for (int i = 0; i < kFlyingBoxes; ++i) {
            flying[i]->transform().SetPositionAndRotation(ThrowFrom(i), Quat(1, 0, 0, 0));
            flying[i]->SetVelocity(ThrowVelocity(i));
            flying[i]->SetAngularVelocity({22, 0, 0.1f * static_cast<float>(i - 30)});
        }
    }
};

// The same bodies with Bullet's defaults: no filter of our own, no sync, no contact scan.
struct BareLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four objects above, so it has to be built after them and destroyed
    // before them.
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet takes half extents: these match the engine level's 6 x 1 x 500 road, 0.5 box and 5 x
    // 0.2 x 7 zone. Objects share the shapes without owning them.
    btBoxShape roadShape{btVector3(3, 0.5f, 250)};
    btBoxShape boxShape{btVector3(0.25f, 0.25f, 0.25f)};
    btBoxShape zoneShape{btVector3(2.5f, 0.1f, 3.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> flying;

    static btTransform At(Vec3 p) { return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)); }

    void AddStatic(btCollisionShape& shape, Vec3 at, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(At(at));
        // A plain collision object is static already; this flag is added to that, so overlaps are
        // still found but push nothing.
        if (trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        dynamics.addCollisionObject(object.get());
        statics.push_back(std::move(object));
    }

    // Mass 0 keeps the inertia at zero, which Bullet treats as a body that forces do not move. The
    // body is not in the world yet: the caller sets its flags first and then adds it.
    btRigidBody& AddBody(float mass, Vec3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) boxShape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &boxShape, inertia);
        info.m_startWorldTransform = At(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        return *bodies.back();
    }

    BareLevel() {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        AddStatic(roadShape, {0, -0.5f, 250}, false);
        for (int i = 0; i < kZones; ++i) AddStatic(zoneShape, ZoneAt(i), true);
        for (int i = 0; i < kRoadBoxes; ++i) {
            btRigidBody& box = AddBody(0, RoadBoxAt(i));
            box.setCollisionFlags(box.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Bullet wants kinematic bodies kept from falling asleep.
            box.setActivationState(DISABLE_DEACTIVATION);
            dynamics.addRigidBody(&box);
        }
        for (int i = 0; i < kFlyingBoxes; ++i) {
            btRigidBody& box = AddBody(1, ThrowFrom(i));
            // A box that moves more than 0.25 in a step is swept as a sphere that fits inside it.
            // At launch box 0 covers 0.16 along z in a step and box 59 covers 0.396, so only the
            // faster ones pay for the sweep.
            box.setCcdMotionThreshold(0.25f);
            box.setCcdSweptSphereRadius(0.225f);
            dynamics.addRigidBody(&box);
            flying.push_back(&box);
        }
        Throw();
    }

    // The vectors are destroyed before the world, whose own destructor still visits the objects
    // left in it, so they are taken out here first.
    ~BareLevel() {
        for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        for (auto& s : statics) dynamics.removeCollisionObject(s.get());
    }

    void Throw() {
        for (int i = 0; i < kFlyingBoxes; ++i) {
            btRigidBody& box = *flying[i];
            box.setWorldTransform(At(ThrowFrom(i)));
            // The interpolation pose is moved too, or it would still hold the place the box was
            // thrown away from.
            box.setInterpolationWorldTransform(box.getWorldTransform());
            const Vec3 v = ThrowVelocity(i);
            box.setLinearVelocity(btVector3(v.x, v.y, v.z));
            box.setAngularVelocity(btVector3(22, 0, 0.1f * static_cast<float>(i - 30)));
            // A sleeping body is not moved by its new velocity, so it is woken.
            box.activate(true);
        }
    }
};

// Needs a level that has already thrown its boxes, since the next throw comes only after 40 steps,
// or 0.8 s of flight.
template <class Level, class StepFn>
void RunSteps(benchmark::State& state, Level& level, StepFn step) {
    int sinceThrow = 0;
    for (auto _ : state) {
        step();
        if (++sinceThrow == kStepsPerThrow) {
            state.PauseTiming();
            level.Throw();
            sinceThrow = 0;
            state.ResumeTiming();
        }
    }
}

void BM_EngineStep(benchmark::State& state) {
    EngineLevel level;
    // Steps the world directly instead of through the scene's frame, which would add other work to
    // the timing.
    RunSteps(state, level, [&level] { level.world.Step(kStep); });
    state.counters["bodies"] = static_cast<double>(level.world.bodyCount());
    state.counters["colliders"] = static_cast<double>(level.world.colliderCount());
}

void BM_BareBulletStep(benchmark::State& state) {
    BareLevel level;
    // With 0 substeps allowed Bullet advances by exactly the time given, in a single step, with no
    // remainder carried over.
    RunSteps(state, level, [&level] { level.dynamics.stepSimulation(kStep, 0, kStep); });
}

// A road box taken from and returned to its pool (deactivated and activated): the world keeps
// its Bullet objects, so this only adds and removes them.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    // The full level is there so that objects are added to and removed from a crowded world.
    EngineLevel level;
    level.scene.pool.RegisterTemplate("Box", [](Scene& scene) -> GameObject& {
        GameObject& box = scene.CreateObject("pooled box");
        box.AddComponent<RigidBody>().SetKinematic(true);
        auto& collider = box.AddComponent<BoxCollider>();
        collider.SetSize(Vec3(0.5f));
        collider.SetTrigger(true);
        return box;
    });
    level.scene.pool.CreatePool("Box", 1);
    level.scene.pool.Return(*level.scene.pool.Take("Box"));  // first entry makes the Bullet objects
    for (auto _ : state) {
        GameObject* box = level.scene.pool.Take("Box");
        box->transform().SetPosition({0, 0.25f, 50});
        level.scene.pool.Return(*box);
    }
}

}  // namespace

BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
