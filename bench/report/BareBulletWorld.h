// The yardstick of the physics cost figures: a plain Bullet world holding a copy of every
// object of an engine world as it stands (shapes, poses, velocities, masses, flags, sleep
// states, collision groups), with the same solver settings, the same bounds rule (Bullet refits
// awake dynamic bodies; static, trigger and kinematic objects are refit when moved), the same
// sweep rule (fast bodies are swept against static and kinematic solids only; both come with
// engine::BulletWorld::Dynamics) and the same rule that colliders of one body never pair. Before each step the objects the engine moves
// itself (triggers, static and kinematic objects) take their originals' poses and those that
// moved are refit, so Bullet has the same motion to handle.
// Stepping it is what Bullet alone would cost for the same bodies, without the engine's
// transform sync, pull-back or contact tracking.
//
// The copy keeps pointers to the originals: it must not outlive the engine objects it copied
// (the game only pools its objects while playing, it destroys none).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletWorld.h"

namespace bench {

class BareBulletWorld {
public:
    // Nothing, and `error`, when the source holds a shape this copy does not know.
    static std::unique_ptr<BareBulletWorld> CopyOf(btDiscreteDynamicsWorld& source, std::string* error);
    ~BareBulletWorld();
    BareBulletWorld(const BareBulletWorld&) = delete;
    BareBulletWorld& operator=(const BareBulletWorld&) = delete;

    // Gives the copies of the objects the engine moves the poses their originals have now.
    void FollowOriginals();
    // One step of `seconds`, as the engine steps: no substeps.
    void Step(float seconds);
    int objectCount() const { return static_cast<int>(objects.size()); }

private:
    struct SameBodyFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    BareBulletWorld();
    btCollisionShape* CopyShape(const btCollisionShape& shape, std::string* error);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    engine::BulletWorld::Dynamics dynamics;  // the engine's bounds rule: what moves is refit, nothing else
    SameBodyFilter filter;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    struct Followed {
        btCollisionObject* copy;
        const btCollisionObject* original;
    };
    std::vector<Followed> followed;
};

}  // namespace bench
