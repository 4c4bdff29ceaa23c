#include "engine/physics/BulletWorld.h"

#include <algorithm>

#include <LinearMath/btPoolAllocator.h>

#include "engine/physics/BulletBlocks.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

constexpr int kDynamic = 1 << 0;
constexpr int kKinematicSolid = 1 << 1;
constexpr int kKinematicTrigger = 1 << 2;
constexpr int kStaticSolid = 1 << 3;
constexpr int kStaticTrigger = 1 << 4;
constexpr int kAll = kDynamic | kKinematicSolid | kKinematicTrigger | kStaticSolid | kStaticTrigger;

// Both sides of a solid contact are colliders with a friction and a bounciness of their own;
// Bullet's per-object values cannot tell the children of one compound body apart.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int) {
    const auto* a = static_cast<const Collider*>(wrap0->getCollisionShape()->getUserPointer());
    const auto* b = static_cast<const Collider*>(wrap1->getCollisionShape()->getUserPointer());
    if (a && b) {
        point.m_combinedFriction = 0.5f * (a->friction + b->friction);
        point.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
    }
    return true;
}

// Bullet's pools of contact manifolds and pair algorithms are written through when made, every
// element, so they would be memory from start-up on, though the menu and most of play need few.
// They are kept to one element each; past a pool's end Bullet takes blocks through the allocator
// of BulletBlocks, which keeps them for the next time, and room for the most a level keeps at
// once (a tower of boxes landing on the road: about 510 of each in the prebuilt levels, which a
// window run at the display's pace has passed, about 860 in random ones) is set aside there, so
// no level takes them from the heap while it plays. Room set aside and not yet cut is no memory.
constexpr int kContactRoom = 900;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    return info;
}

// While Bullet sweeps its fast bodies, the pair cache's filter (which the sweep asks) also
// leaves out every pair of two moving bodies; the world's own filter decides the rest.
class SweepAgainstFixedSolids final : btOverlapFilterCallback {
public:
    explicit SweepAgainstFixedSolids(btOverlappingPairCache& cache)
        : cache_(cache), inner_(cache.getOverlapFilterCallback()) {
        cache_.setOverlapFilterCallback(this);
    }
    ~SweepAgainstFixedSolids() { cache_.setOverlapFilterCallback(inner_); }
    SweepAgainstFixedSolids(const SweepAgainstFixedSolids&) = delete;
    SweepAgainstFixedSolids& operator=(const SweepAgainstFixedSolids&) = delete;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        if (!a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject()) return false;
        if (inner_) return inner_->needBroadphaseCollision(proxy0, proxy1);
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask);
    }

private:
    btOverlappingPairCache& cache_;
    btOverlapFilterCallback* inner_;
};

}  // namespace

// The solver's lists grow to the most contacts a step has met and keep that room; they are made
// here for kContactRoom manifolds of four points each, so that a new high in play takes nothing
// from the heap. Room not yet written is no memory.
BulletWorld::Solver::Solver(int manifolds) {
    constexpr int kPointsPerManifold = 4;
    const int contacts = manifolds * kPointsPerManifold;
    m_tmpSolverBodyPool.reserve(2 * manifolds);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
}

BulletWorld::BulletWorld()
    : configuration_(PoolSizes()),
      dispatcher_(&configuration_), solver_(kContactRoom),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    RecycleBulletBlocks();
    KeepBulletBlocks(sizeof(btPersistentManifold), kContactRoom);
    // The pool's element fits the largest of Bullet's pair algorithms.
    KeepBulletBlocks(static_cast<std::size_t>(configuration_.getCollisionAlgorithmPool()->getElementSize()), kContactRoom);
    dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
    gContactAddedCallback = &CombineMaterials;
}

BulletWorld::~BulletWorld() {
    // Components outlive the world they were in: the objects they kept here are let go, which
    // also tells them (no broadphase handle) that they are in no Bullet world now. Switched-off
    // objects are only on the broadphase's waiting list, so they are put back on the lists first.
    while (btDbvtProxy* proxy = broadphase_.firstParked()) {
        broadphase_.Unpark(*proxy);
        dynamics_.Restore(*static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    while (dynamics_.getNumCollisionObjects() > 0)
        dynamics_.removeCollisionObject(dynamics_.getCollisionObjectArray()[dynamics_.getNumCollisionObjects() - 1]);
    dynamics_.getPairCache()->setOverlapFilterCallback(nullptr);
}

void BulletWorld::Dynamics::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resizeNoInitialize(0);
    const SweepAgainstFixedSolids sweep(*getPairCache());
    if (m_nonStaticRigidBodies.size() > 0)
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
}

void BulletWorld::Dynamics::integrateTransforms(btScalar timeStep) {
    const SweepAgainstFixedSolids sweep(*getPairCache());
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void BulletWorld::Dynamics::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
    }
}

void BulletWorld::Dynamics::ListForMotion(btRigidBody& body) {
    if (m_nonStaticRigidBodies.findLinearSearch(&body) == m_nonStaticRigidBodies.size())
        m_nonStaticRigidBodies.push_back(&body);
}

void BulletWorld::Dynamics::KeepRoom(int objects, int bodies) {
    if (m_collisionObjects.capacity() < objects) m_collisionObjects.reserve(std::max(objects, 2 * m_collisionObjects.capacity()));
    if (m_nonStaticRigidBodies.capacity() < bodies)
        m_nonStaticRigidBodies.reserve(std::max(bodies, 2 * m_nonStaticRigidBodies.capacity()));
}

void BulletWorld::Dynamics::Withdraw(btCollisionObject& object) {
    const int at = object.getWorldArrayIndex();
    const int last = m_collisionObjects.size() - 1;
    m_collisionObjects.swap(at, last);
    m_collisionObjects[at]->setWorldArrayIndex(at);
    m_collisionObjects.pop_back();
    object.setWorldArrayIndex(-1);
    if (btRigidBody* body = btRigidBody::upcast(&object)) m_nonStaticRigidBodies.remove(body);
}

void BulletWorld::Dynamics::Restore(btCollisionObject& object) {
    object.setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(&object);
    if (btRigidBody* body = btRigidBody::upcast(&object)) ListForMotion(*body);
}

int BulletWorld::Group(Motion motion, bool trigger) {
    switch (motion) {
    case Motion::Dynamic: return kDynamic;
    case Motion::Kinematic: return trigger ? kKinematicTrigger : kKinematicSolid;
    case Motion::Static: break;
    }
    return trigger ? kStaticTrigger : kStaticSolid;
}

int BulletWorld::Mask(int group) {
    switch (group) {
    case kKinematicSolid: return kDynamic | kKinematicTrigger | kStaticTrigger;
    case kKinematicTrigger: return kAll & ~kStaticSolid;
    case kStaticSolid: return kDynamic;
    case kStaticTrigger: return kDynamic | kKinematicSolid | kKinematicTrigger;
    default: return kAll;
    }
}

RigidBody* BulletWorld::OwnerBody(const btCollisionObject& object) {
    void* owner = object.getUserPointer();
    if (object.getUserIndex() == static_cast<int>(Owner::Body)) return static_cast<RigidBody*>(owner);
    return owner ? static_cast<Collider*>(owner)->attachedRigidBody() : nullptr;
}

Collider* BulletWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const RigidBody* body0 = OwnerBody(*static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const RigidBody* body1 = OwnerBody(*static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    return !body0 || body0 != body1;
}

void BulletWorld::Held(const btCollisionObject& object, int change) {
    heldObjects_ += change;
    if (btRigidBody::upcast(&object)) heldBodies_ += change;
    dynamics_.KeepRoom(heldObjects_, heldBodies_);
}

// The tree nodes a waiting proxy gives back serve the next one admitted; switched on later,
// all of them at once need their own: a leaf and the node above it each.
void BulletWorld::Admit(btCollisionObject& object) {
    if (Holds(object)) return;
    dynamics_.addCollisionObject(&object, 0, 0);
    Held(object, 1);
    Disable(object);
    KeepBulletBlocks(sizeof(btDbvtNode), 2);
}

void BulletWorld::Enable(btCollisionObject& object, Motion motion, bool trigger) {
    const int group = Group(motion, trigger);
    Enable(object, group, Mask(group));
}

void BulletWorld::Enable(btRigidBody& body, Motion motion, bool solid) {
    const int group = solid ? Group(motion, false) : 0;
    Enable(body, group, solid ? Mask(group) : 0);
}

void BulletWorld::Enable(btCollisionObject& object, int group, int mask) {
    if (!Holds(object)) {
        dynamics_.addCollisionObject(&object, group, mask);
        Held(object, 1);
        if (btRigidBody* body = btRigidBody::upcast(&object)) dynamics_.ListForMotion(*body);
        return;
    }
    btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const bool waiting = !IsEnabled(object);
    if (waiting) {
        dynamics_.Restore(object);
        // Forces last one step; a body that left with some comes back as fresh as a new one.
        if (btRigidBody* body = btRigidBody::upcast(&object)) body->clearForces();
    } else {
        dynamics_.getPairCache()->removeOverlappingPairsContainingProxy(&proxy, &dispatcher_);
    }
    proxy.m_collisionFilterGroup = group;
    proxy.m_collisionFilterMask = mask;
    dynamics_.updateSingleAabb(&object);  // a waiting proxy notes its bounds: it enters there
    if (waiting) broadphase_.Unpark(proxy);
    broadphase_.PairNow(proxy);
}

void BulletWorld::Disable(btCollisionObject& object) {
    btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    dynamics_.getPairCache()->removeOverlappingPairsContainingProxy(&proxy, &dispatcher_);
    proxy.m_collisionFilterGroup = 0;
    proxy.m_collisionFilterMask = 0;
    broadphase_.Park(proxy);
    dynamics_.Withdraw(object);
}

// Bullet drops a proxy from its tree, and looks for the object in its lists (finding a
// switched-off one in none of them).
void BulletWorld::Remove(btCollisionObject& object) {
    if (!IsEnabled(object)) broadphase_.Unpark(*object.getBroadphaseHandle());
    dynamics_.removeCollisionObject(&object);
    Held(object, -1);
}

namespace {

// The broadphase's own lists of proxies are linked through the proxies' two links.
void Link(btDbvtProxy*& head, btDbvtProxy& proxy) {
    proxy.links[0] = nullptr;
    proxy.links[1] = head;
    if (head) head->links[0] = &proxy;
    head = &proxy;
}

void Unlink(btDbvtProxy*& head, btDbvtProxy& proxy) {
    if (proxy.links[0]) {
        proxy.links[0]->links[1] = proxy.links[1];
    } else {
        head = proxy.links[1];
    }
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
}

}  // namespace

// A proxy at the last stage lives in the tree of objects at rest, the others in the tree of
// moving ones.
void BulletWorld::Broadphase::Park(btBroadphaseProxy& base) {
    auto& proxy = static_cast<btDbvtProxy&>(base);
    Unlink(m_stageRoots[proxy.stage], proxy);
    m_sets[proxy.stage == STAGECOUNT ? 1 : 0].remove(proxy.leaf);
    proxy.leaf = nullptr;
    Link(parked_, proxy);
}

void BulletWorld::Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                      btDispatcher* dispatcher) {
    if (!IsParked(*proxy)) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
}

void BulletWorld::Broadphase::PairNow(btBroadphaseProxy& base) {
    struct Overlaps final : btDbvt::ICollide {
        btOverlappingPairCache* cache = nullptr;
        btDbvtProxy* proxy = nullptr;
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other != proxy) cache->addOverlappingPair(proxy, other);
        }
    } overlaps;
    overlaps.cache = m_paircache;
    overlaps.proxy = &static_cast<btDbvtProxy&>(base);
    const btDbvtVolume& bounds = overlaps.proxy->leaf->volume;
    for (btDbvt& tree : m_sets) tree.collideTV(tree.m_root, bounds, overlaps);
}

void BulletWorld::Broadphase::Unpark(btBroadphaseProxy& base) {
    auto& proxy = static_cast<btDbvtProxy&>(base);
    Unlink(parked_, proxy);
    proxy.leaf = m_sets[0].insert(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax), &proxy);
    proxy.stage = m_stageCurrent;
    Link(m_stageRoots[m_stageCurrent], proxy);
}

}  // namespace engine
