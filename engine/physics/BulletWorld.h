// The Bullet objects behind one PhysicsWorld, and the rule for which colliders meet.
// Only physics sources include this header; everything else sees Bullet through the components.
//
// Pairs are decided by collision filter groups (one group per kind of collider) plus one rule
// the groups cannot express: colliders that move with the same rigid body never meet.
//   static solid     meets dynamic bodies only (it cannot sense anything and is never pushed)
//   static trigger   meets dynamic and kinematic colliders
//   kinematic solid  meets dynamic colliders and triggers
//   kinematic trigger meets everything but static solids
//   dynamic          meets everything
// Bullet's default filter would drop every pair of two static or kinematic objects, which loses
// kinematic triggers against kinematic sensors; kinematic triggers against static solids are
// left out on purpose (road boxes lying on the road would be a pair each, every step).
#pragma once

#include <cstdint>

#include <btBulletDynamicsCommon.h>

namespace engine {

class Collider;
class RigidBody;

class BulletWorld {
public:
    // Bullet's world with two changes, also used by the tools that measure the engine against
    // Bullet alone:
    // - Bullet recomputes the bounds only of what it moves itself, the awake dynamic bodies.
    //   Static, trigger and kinematic objects move only when their owner moves them, who
    //   recomputes theirs then (updateSingleAabb); Bullet would redo them all every step.
    // - The list of a step's swept contacts keeps its room. Bullet empties it by freeing it, so
    //   each step in which a fast box's sweep hits something would take from the heap again.
    // - A fast body (continuous collision, see RigidBody) is swept against static and kinematic
    //   solids only: those are what it must never pass through, the floors and walls. Against
    //   another moving body the sweep of both start poses says little, and in a launched tower
    //   every box would be swept against its flying neighbours, step after step.
    class Dynamics final : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override;
        void createPredictiveContacts(btScalar timeStep) override;
        void integrateTransforms(btScalar timeStep) override;
        // Bullet lists a body for its motion passes only if it joins as a dynamic one; a body
        // that joined kinematic may turn dynamic later without a new entry. The passes skip
        // kinematic bodies themselves.
        void ListForMotion(btRigidBody& body);
        // Room in the lists for every object this world holds, switched on or off, so switching
        // objects on while playing never grows them.
        void KeepRoom(int objects, int bodies);
        // Out of the lists Bullet walks every step (its objects, its moving bodies) and back,
        // keeping the object's broadphase entry: a switched-off object costs a step nothing.
        void Withdraw(btCollisionObject& object);
        void Restore(btCollisionObject& object);
        // The bodies Bullet moves or lets move others (dynamic and solid kinematic ones) that
        // are switched on.
        const btAlignedObjectArray<btRigidBody*>& MovingBodies() const { return m_nonStaticRigidBodies; }
    };

    enum class Motion : std::uint8_t { Static = 0, Kinematic = 1, Dynamic = 2 };
    // What a Bullet collision object stands for, kept in its user index; the user pointer is
    // the Collider or RigidBody itself.
    enum class Owner : std::uint8_t { Collider = 0, Body = 1 };

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    static int Group(Motion motion, bool trigger);
    static int Mask(int group);
    // The rigid body a Bullet object moves with, or nullptr for a static collider.
    static RigidBody* OwnerBody(const btCollisionObject& object);
    // The collider behind a contact on `object`; `childIndex` picks the child of a compound.
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);

    // An object joins Bullet once and then stays for its life: leaving the world only switches
    // it off, so a pooled object that comes back costs Bullet no new broadphase entry. Admit
    // makes the entry switched off, ahead of the object's first use (a pooled object made while
    // loading); otherwise its first Enable makes it.
    void Admit(btCollisionObject& object);
    // Puts the object where it is and pairs it at once, as a fresh entry would be. An object
    // that is switched on already changes kind in place: its pairs of the old kind or shape end
    // and it is paired anew, without leaving the lists Bullet walks.
    void Enable(btCollisionObject& object, Motion motion, bool trigger);
    // A body without solid colliders meets nothing; it is there to move its triggers.
    void Enable(btRigidBody& body, Motion motion, bool solid);
    // Switched off: its pairs and their contacts end, it meets nothing (filter mask 0), it is
    // out of the broadphase's trees (keeping its proxy and the bounds it had) and off the lists
    // Bullet walks each step (so in no island and no pass). Enable undoes all of it. Hundreds of
    // pooled objects wait like this, and in the trees they would cost each step's upkeep of
    // them in proportion.
    void Disable(btCollisionObject& object);
    // The owner moved a static, trigger or kinematic object (Bullet leaves their bounds alone).
    void Moved(btCollisionObject& object) { dynamics_.updateSingleAabb(&object); }
    // Out of Bullet for good: its component is going away.
    void Remove(btCollisionObject& object);
    static bool Holds(const btCollisionObject& object) { return object.getBroadphaseHandle() != nullptr; }
    static bool IsEnabled(const btCollisionObject& object) { return Holds(object) && object.getWorldArrayIndex() >= 0; }

    btDiscreteDynamicsWorld& dynamics() { return dynamics_; }
    btCollisionDispatcher& dispatcher() { return dispatcher_; }
    const btAlignedObjectArray<btRigidBody*>& movingBodies() const { return dynamics_.MovingBodies(); }

private:
    // Bullet's broadphase with a place outside its trees for the proxies of switched-off
    // objects. Their tree nodes go back to the recycled blocks (BulletBlocks), which is where
    // switching them on takes nodes again: no heap call once every object has joined.
    class Broadphase final : public btDbvtBroadphase {
    public:
        // A waiting proxy only notes its new bounds, for when it comes back.
        void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                     btDispatcher* dispatcher) override;
        // Out of its tree and its stage list, onto the list of waiting proxies.
        void Park(btBroadphaseProxy& proxy);
        // Back into the tree of moving objects, at the bounds it last noted.
        void Unpark(btBroadphaseProxy& proxy);
        static bool IsParked(const btBroadphaseProxy& proxy) { return !static_cast<const btDbvtProxy&>(proxy).leaf; }
        // Pairs the proxy with everything its bounds overlap (that its filter lets it meet) now:
        // Bullet would pair it only once its bounds left what they covered.
        void PairNow(btBroadphaseProxy& proxy);
        btDbvtProxy* firstParked() const { return parked_; }

    private:
        btDbvtProxy* parked_ = nullptr;
    };

    // Bullet's solver, its per-step lists made up front (see the constructor).
    class Solver final : public btSequentialImpulseConstraintSolver {
    public:
        explicit Solver(int manifolds);
    };

    void Enable(btCollisionObject& object, int group, int mask);
    void Held(const btCollisionObject& object, int change);

    struct PairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    Broadphase broadphase_;
    Solver solver_;
    Dynamics dynamics_;
    PairFilter filter_;
    int heldObjects_ = 0;
    int heldBodies_ = 0;
};

}  // namespace engine
