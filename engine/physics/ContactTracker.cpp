/*
 * Turns Bullet's contact points into one-time begin events. Points from all manifolds are gathered
 * under a collider-pair key, sorted and cut to one per pair, then matched against the sorted keys
 * kept from the previous call. Update therefore depends on running once after each step, since its
 * result becomes the memory for the next.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Widened before the shift, so the first serial fills the high half: numeric order is order by a,
// then b.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t{a} << 32) | b; }

}  // namespace

Vec3 ContactTracker::BodyVelocity(const Collider& collider) {
    const RigidBody* body = collider.attachedRigidBody();
    return body ? body->VelocityForContacts() : Vec3(0);
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, std::vector<Begin>& begun) {
    begun.clear();
    touches_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject& body0 = *manifold.getBody0();
        const btCollisionObject& body1 = *manifold.getBody1();
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            const Collider* c0 = BulletWorld::ColliderOf(body0, point.m_index0);
            const Collider* c1 = BulletWorld::ColliderOf(body1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet may list the pair either way round; serials 7 and 3 must give the same key as
            // 3 and 7.
            if (c1->serial_ < c0->serial_) std::swap(c0, c1);
            const Vec3 at = 0.5f * FromBullet(point.getPositionWorldOnA() + point.getPositionWorldOnB());
            touches_.push_back({PairKey(c0->serial_, c1->serial_), point.getDistance(), at, c0, c1});
        }
    }
    // One entry per pair: its deepest point.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        // Nearest distance first within a key, so unique below keeps -0.03 and drops 0.01.
        return x.key < y.key || (x.key == y.key && x.distance < y.distance);
    });
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                   touches_.end());

    next_.clear();
    auto before = touching_.begin();
    for (const Touch& t : touches_) {
        // Both lists ascend, so the search resumes from the last position.
        before = std::lower_bound(before, touching_.end(), t.key);
        const bool wasTouching = before != touching_.end() && *before == t.key;
        // Distances 0.01, -0.002, 0.01 over three steps: ignored, begun, then kept silently.
        if (!wasTouching && t.distance > 0) continue;
        next_.push_back(t.key);
        if (wasTouching) continue;
        begun.push_back({t.a->serial_, t.b->serial_, t.a->isTrigger() || t.b->isTrigger(), t.point,
                         BodyVelocity(*t.a) - BodyVelocity(*t.b)});
    }
    touching_.swap(next_);
}

}  // namespace engine
