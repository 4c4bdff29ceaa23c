/*
 * Rebuilds a live Bullet world as a separate one that can be stepped on its own. CopyOf walks the
 * source's objects once, duplicating shape, settings and motion state, and numbers the engine
 * bodies so that the pair filter can tell which copies belong together. Static and kinematic
 * copies are also listed beside their originals, because the new world's solver does not move
 * them. For the two worlds to see the same motion, FollowOriginals has to run before each Step.
 * The new world owns its shapes and objects but only borrows the originals it follows.
 */
#include "report/BareBulletWorld.h"

#include <unordered_map>

#include "engine/physics/BulletWorld.h"

namespace bench {

// Each copy carries, in its user index, a number for the engine body it moves with (0: none),
// which is all the same-body rule needs.
bool BareBulletWorld::SameBodyFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                              btBroadphaseProxy* proxy1) const {
    // A filter callback replaces Bullet's own group and mask test, so that test is repeated here;
    // both sides must accept each other.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const int body0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject)->getUserIndex();
    const int body1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject)->getUserIndex();
    // Two parts of body 3 never pair, 3 and 4 may, and so may two objects numbered 0, since 0 is
    // no shared body.
    return body0 == 0 || body0 != body1;
}

BareBulletWorld::BareBulletWorld()
    : dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

BareBulletWorld::~BareBulletWorld() {
    // Members are destroyed in reverse order, so the objects and the filter go before the world.
    // The world's destructor still visits whatever is registered with it, so everything is taken
    // out first.
    for (auto& object : objects) {
        if (btRigidBody* body = btRigidBody::upcast(object.get()))
            dynamics.removeRigidBody(body);
        else
            dynamics.removeCollisionObject(object.get());
    }
    dynamics.getPairCache()->setOverlapFilterCallback(nullptr);
}

btCollisionShape* BareBulletWorld::CopyShape(const btCollisionShape& shape, std::string* error) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            auto made = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
            // Setting the margin recomputes the stored dimensions to keep the outer size, so it
            // comes before they are copied; the size given to the constructor is only a
            // placeholder.
            made->setMargin(box.getMargin());
            made->setImplicitShapeDimensions(box.getImplicitShapeDimensions());
            made->setLocalScaling(box.getLocalScaling());
            copy = std::move(made);
            break;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            auto made = std::make_unique<btCompoundShape>(compound.getDynamicAabbTree() != nullptr,
                                                          compound.getNumChildShapes());
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // A compound does not own its children, so the recursive call stores each one in
                // `shapes` as well. If one child cannot be copied, the whole compound fails with
                // the error already set.
                btCollisionShape* child = CopyShape(*compound.getChildShape(i), error);
                if (!child) return nullptr;
                made->addChildShape(compound.getChildTransform(i), child);
            }
            copy = std::move(made);
            break;
        }
        case EMPTY_SHAPE_PROXYTYPE: copy = std::make_unique<btEmptyShape>(); break;
        default:
            *error = "a Bullet shape of type " + std::to_string(shape.getShapeType()) + " has no copy";
            return nullptr;
    }
    // Growing the vector moves only the owning pointers, so the raw pointer returned stays valid
    // for the life of this world.
    shapes.push_back(std::move(copy));
    return shapes.back().get();
}

std::unique_ptr<BareBulletWorld> BareBulletWorld::CopyOf(btDiscreteDynamicsWorld& source, std::string* error) {
    // An early return on failure destroys this partly filled world, whose destructor removes what
    // was added so far.
    std::unique_ptr<BareBulletWorld> bare(new BareBulletWorld());
    bare->dynamics.getSolverInfo() = source.getSolverInfo();
    bare->dynamics.setGravity(source.getGravity());
    std::unordered_map<const void*, int> bodyNumbers;
    const btCollisionObjectArray& all = source.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject& original = *all[i];
        // Objects the engine keeps switched off (pooled ones waiting) are not a part of its world.
        if (!engine::BulletWorld::IsEnabled(original)) continue;
        btCollisionShape* shape = bare->CopyShape(*original.getCollisionShape(), error);
        if (!shape) return nullptr;
        const engine::RigidBody* owner = engine::BulletWorld::OwnerBody(original);
        // The first owner gets 1, the next new one 2; when an owner comes up again, emplace
        // inserts nothing and yields the number it already has.
        const int bodyNumber = owner ? bodyNumbers.emplace(owner, static_cast<int>(bodyNumbers.size()) + 1).first->second : 0;
        const btBroadphaseProxy* proxy = original.getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;

        std::unique_ptr<btCollisionObject> copy;
        if (const btRigidBody* body = btRigidBody::upcast(&original)) {
            const btScalar inverseMass = body->getInvMass();
            // Bullet stores the inverse: 0.5 gives back a mass of 2, while 0 stays 0, its mark for
            // a body that forces cannot move. With no motion state, the pose comes from
            // m_startWorldTransform.
            btRigidBody::btRigidBodyConstructionInfo info(inverseMass > 0 ? 1 / inverseMass : 0, nullptr, shape,
                                                          body->getLocalInertia());
            info.m_startWorldTransform = body->getWorldTransform();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            info.m_friction = body->getFriction();
            info.m_rollingFriction = body->getRollingFriction();
            info.m_restitution = body->getRestitution();
            info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
            info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
            auto made = std::make_unique<btRigidBody>(info);
            made->setFlags(body->getFlags());
            // Set before the body is added, because the world then reads these flags to decide
            // whether it is static.
            made->setCollisionFlags(body->getCollisionFlags());
            made->setLinearFactor(body->getLinearFactor());
            made->setAngularFactor(body->getAngularFactor());
            made->setCcdMotionThreshold(body->getCcdMotionThreshold());
            made->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
            // Adding the body can test it for pairs at once, so the filter's number must already
            // be in place.
            made->setUserIndex(bodyNumber);
            bare->dynamics.addRigidBody(made.get(), group, mask);
            // After adding: the world would otherwise give every body its own gravity.
            made->setGravity(body->getGravity());
            made->setLinearVelocity(body->getLinearVelocity());
            made->setAngularVelocity(body->getAngularVelocity());
            made->setInterpolationWorldTransform(body->getInterpolationWorldTransform());
            made->setInterpolationLinearVelocity(body->getInterpolationLinearVelocity());
            made->setInterpolationAngularVelocity(body->getInterpolationAngularVelocity());
            // Adding can change the sleep state, so it is restored afterwards; the forced form
            // also overrides states that the ordinary setter refuses to leave.
            made->forceActivationState(body->getActivationState());
            made->setDeactivationTime(body->getDeactivationTime());
            copy = std::move(made);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            copy->setWorldTransform(original.getWorldTransform());
            copy->setInterpolationWorldTransform(original.getInterpolationWorldTransform());
            copy->setCollisionFlags(original.getCollisionFlags());
            copy->setFriction(original.getFriction());
            copy->setRestitution(original.getRestitution());
            copy->setUserIndex(bodyNumber);
            bare->dynamics.addCollisionObject(copy.get(), group, mask);
            copy->forceActivationState(original.getActivationState());
        }
        // Dynamic bodies are left out, as this world's own solver moves them. The pointer is taken
        // here because the next line empties `copy`.
        if (original.isStaticOrKinematicObject()) bare->followed.push_back({copy.get(), &original});
        bare->objects.push_back(std::move(copy));
    }
    return bare;
}

// An original the engine switched off since the copy (a pooled object returned) is left where
// it was.
void BareBulletWorld::FollowOriginals() {
    for (const Followed& f : followed) {
        if (!engine::BulletWorld::IsEnabled(*f.original)) continue;
        // Compared before the pose is overwritten, so that only objects that really moved pay for
        // a bounds update.
        const bool moved = !(f.copy->getWorldTransform() == f.original->getWorldTransform());
        f.copy->setWorldTransform(f.original->getWorldTransform());
        f.copy->setInterpolationWorldTransform(f.original->getInterpolationWorldTransform());
        if (moved) dynamics.updateSingleAabb(f.copy);
    }
}

// With zero substeps allowed, Bullet advances once by the whole time given: Step(0.02) is a single
// step of 0.02, with no remainder carried over.
void BareBulletWorld::Step(float seconds) { dynamics.stepSimulation(seconds, 0, seconds); }

}  // namespace bench
