#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsSettings settings)
    : scene_(scene), settings_(settings), bullet_(std::make_unique<BulletWorld>()) {
    // Room for every body a level and its flight hold at once, so none joining while playing
    // grows the list.
    bodies_.reserve(1024);
    btDiscreteDynamicsWorld& dynamics = bullet_->dynamics();
    dynamics.setGravity(ToBullet(settings_.gravity));
    dynamics.getSolverInfo().m_numIterations = std::max(settings_.solverIterations, 1);
    scene_.time.fixedDeltaTime = settings_.fixedStep;
    scene_.SetPhysics(this);
    // Components already running when the world arrives join it now; the rest join when they
    // start running.
    scene_.ForEachRunning([this](Component& c) {
        if (auto* body = dynamic_cast<RigidBody*>(&c)) {
            body->Attach(*this);
        } else if (auto* collider = dynamic_cast<Collider*>(&c)) {
            collider->Attach(*this);
        }
    });
}

PhysicsWorld::~PhysicsWorld() {
    while (!bodies_.empty()) bodies_.back()->Detach();
    while (!colliders_.empty()) colliders_.back()->Detach();
    if (scene_.physicsSimulation() == this) scene_.SetPhysics(nullptr);
}

PhysicsWorld* PhysicsWorld::Of(const Scene& scene) { return FastCast<PhysicsWorld>(scene.physicsSimulation()); }

void PhysicsWorld::Step(float fixedDeltaTime) {
    SyncToBullet();
    // No substeps: the scene already cut game time into fixed steps.
    bullet_->dynamics().stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    ++stepCount_;
    SyncFromBullet();
    contacts_.Update(bullet_->dispatcher(), begun_);
    DeliverContacts();
}

void PhysicsWorld::Prepare(GameObject& instance) {
    constexpr bool kInactiveToo = true;
    instance.ForEachComponentInChildren<RigidBody>([this](RigidBody& body) { body.Prepare(*this); }, kInactiveToo);
    instance.ForEachComponentInChildren<Collider>([this](Collider& c) { c.Prepare(*this); }, kInactiveToo);
}

// Only what moved since the last step is looked at: an object that stays put costs nothing.
// Bodies go first, as a collider's change may place its body anew.
void PhysicsWorld::SyncToBullet() {
    const btAlignedObjectArray<btRigidBody*>& moving = bullet_->movingBodies();
    for (int i = 0; i < moving.size(); ++i) static_cast<RigidBody*>(moving[i]->getUserPointer())->NoteStepStart();
    for (std::size_t i = 0; i < movedBodies_.size(); ++i) {
        if (TransformWatcher* watcher = movedBodies_[i]) {
            watcher->Unlist();
            static_cast<RigidBody*>(watcher)->SyncToBullet();
        }
    }
    movedBodies_.clear();
    // A collider that changed body is attached again after the walk, which it would disturb.
    for (std::size_t i = 0; i < movedColliders_.size(); ++i) {
        if (TransformWatcher* watcher = movedColliders_[i]) {
            watcher->Unlist();
            auto* collider = static_cast<Collider*>(watcher);
            if (!collider->SyncToBullet()) reattach_.push_back(collider);
        }
    }
    movedColliders_.clear();
    for (Collider* collider : reattach_) collider->Reattach();
    reattach_.clear();
}

void PhysicsWorld::SyncFromBullet() {
    const btAlignedObjectArray<btRigidBody*>& moving = bullet_->movingBodies();
    for (int i = 0; i < moving.size(); ++i) static_cast<RigidBody*>(moving[i]->getUserPointer())->SyncFromBullet();
}

std::uint32_t PhysicsWorld::Register(Collider& collider) {
    collider.listIndex_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    const std::uint32_t serial = nextSerial_++;
    bySerial_.emplace_back(serial, &collider);
    return serial;
}

void PhysicsWorld::Unregister(Collider& collider) {
    Collider* last = colliders_.back();
    colliders_[collider.listIndex_] = last;
    last->listIndex_ = collider.listIndex_;
    colliders_.pop_back();
    ++departures_;
    const auto it = FindSerial(collider.serial_);
    if (it != bySerial_.end() && it->first == collider.serial_) bySerial_.erase(it);
}

void PhysicsWorld::Register(RigidBody& body) {
    body.listIndex_ = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(RigidBody& body) {
    RigidBody* last = bodies_.back();
    bodies_[body.listIndex_] = last;
    last->listIndex_ = body.listIndex_;
    bodies_.pop_back();
}

std::vector<std::pair<std::uint32_t, Collider*>>::const_iterator PhysicsWorld::FindSerial(std::uint32_t serial) const {
    return std::lower_bound(bySerial_.begin(), bySerial_.end(), serial,
                            [](const auto& entry, std::uint32_t s) { return entry.first < s; });
}

Collider* PhysicsWorld::FindCollider(std::uint32_t serial) const {
    const auto it = FindSerial(serial);
    return it != bySerial_.end() && it->first == serial ? it->second : nullptr;
}

void PhysicsWorld::DeliverContacts() {
    for (const ContactTracker::Begin& e : begun_) {
        if (e.trigger) {
            const auto enter = [](Component& c, Collider& other) { c.OnTriggerContact(other); };
            DeliverToSide(e.a, e.b, enter);
            DeliverToSide(e.b, e.a, enter);
            continue;
        }
        const auto touch = [&e](Vec3 relativeVelocity) {
            return [&e, relativeVelocity](Component& c, Collider& other) {
                const Collision collision{&other, &other.gameObject(), other.attachedRigidBody(), e.point,
                                          relativeVelocity};
                c.OnPhysicalContact(collision);
            };
        };
        DeliverToSide(e.a, e.b, touch(e.relativeVelocity));
        DeliverToSide(e.b, e.a, touch(-e.relativeVelocity));
    }
}

// Handlers run in between, so both colliders are looked up again before every call once any
// collider has left the world since the last look: one of these two gone (or destroyed with
// its object) ends this side's delivery. The body's object cannot go away while the collider
// stays, since destroying it destroys the collider.
template <class Call>
void PhysicsWorld::DeliverToSide(std::uint32_t self, std::uint32_t other, const Call& call) {
    Collider* collider = FindCollider(self);
    if (!collider) return;
    GameObject* const own = &collider->gameObject();
    RigidBody* const body = collider->attachedRigidBody();
    GameObject* const bodyObject = body && &body->gameObject() != own ? &body->gameObject() : nullptr;
    Collider* otherCollider = FindCollider(other);
    if (!otherCollider) return;
    std::uint64_t departuresSeen = departures_;
    for (GameObject* object : {own, bodyObject}) {
        if (!object) continue;
        for (std::size_t i = 0;; ++i) {
            if (departures_ != departuresSeen) {
                departuresSeen = departures_;
                otherCollider = FindCollider(other);
                if (!otherCollider || !FindCollider(self)) return;
            }
            if (i >= object->components().size()) break;
            Component& component = *object->components()[i];
            if (component.isActiveAndEnabled()) call(component, *otherCollider);
        }
    }
}

}  // namespace engine
