// The physics of one scene, on Bullet 3. Create it after the scene and before (or after) the
// objects; it installs itself as the scene's physics simulation and sets the scene's fixed step
// length, and it leaves the scene when destroyed. The scene must outlive it.
//
// Each fixed step (Scene::FixedStep calls Step after every component's PhysicsStep):
//   1. transforms that moved since the last look are pushed into Bullet: bodies teleport,
//      kinematic bodies move (Bullet derives their velocity), colliders follow, refit or change
//      body. Only those that moved are looked at (see TransformWatcher); the others cost nothing
//   2. Bullet steps exactly once by the fixed step: no substeps, no interpolation
//   3. awake dynamic bodies write their pose back to their transforms
//   4. contacts that began in the step are delivered: OnTriggerContact when either collider is
//      a trigger, OnPhysicalContact when both are solid. Each side's event goes to the
//      components of the collider's object and, if the collider sits on a child, of its body's
//      object. Events are collected first and delivered in a fixed order; a handler may
//      (de)activate, destroy, pool or change anything, and events whose colliders left the
//      world meanwhile are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TransformWatcher.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {

class BulletWorld;
class Collider;
class RigidBody;

class PhysicsWorld final : public PhysicsSimulation {
public:
    explicit PhysicsWorld(Scene& scene, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world a scene's components live in, or nullptr.
    static PhysicsWorld* Of(const Scene& scene);

    void Step(float fixedDeltaTime) override;
    // Every body and collider of the instance and its children joins Bullet switched off now.
    void Prepare(GameObject& instance) override;

    const PhysicsSettings& settings() const { return settings_; }
    Scene& scene() const { return scene_; }
    std::uint64_t stepCount() const { return stepCount_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    // The Bullet objects behind the components, for tools that measure this world against
    // Bullet alone; the game never needs them.
    BulletWorld& bullet() { return *bullet_; }

private:
    friend class Collider;
    friend class RigidBody;

    std::uint32_t Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    Collider* FindCollider(std::uint32_t serial) const;
    std::vector<std::pair<std::uint32_t, Collider*>>::const_iterator FindSerial(std::uint32_t serial) const;

    void SyncToBullet();
    void SyncFromBullet();
    void DeliverContacts();
    template <class Call>
    void DeliverToSide(std::uint32_t self, std::uint32_t other, const Call& call);

    Scene& scene_;
    PhysicsSettings settings_;
    std::unique_ptr<BulletWorld> bullet_;
    ContactTracker contacts_;
    std::vector<ContactTracker::Begin> begun_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> reattach_;
    // The bodies and colliders whose transform moved (or whose shape changed) since the last
    // push, in the order they moved; entries of those that left meanwhile are nullptr.
    std::vector<TransformWatcher*> movedBodies_;
    std::vector<TransformWatcher*> movedColliders_;
    // By serial, ascending: serials only grow, so a new entry goes at the end and a pooled
    // collider's return needs no allocation once the list has seen a level.
    std::vector<std::pair<std::uint32_t, Collider*>> bySerial_;
    std::uint32_t nextSerial_ = 1;
    // Colliders that left the world so far: a serial found once stays found until this moves.
    std::uint64_t departures_ = 0;
    std::uint64_t stepCount_ = 0;
};

}  // namespace engine
