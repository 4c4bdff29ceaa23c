// A collision shape on a scene object. It moves with the nearest RigidBody on its own object or
// an ancestor; without one it is static (moving its transform still moves it, but it never
// pushes back). Several colliders on one body, on its object or on child objects, make one
// compound body. A solid collider pushes and is pushed; a trigger only reports who enters it.
//
// A collider is in the physics world while it runs (its object active in the hierarchy and the
// component enabled) and its body, if any, runs too. Leaving the world ends its contacts
// without events; coming back makes every overlap a new contact.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TransformWatcher.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class BulletWorld;
class PhysicsWorld;
class RigidBody;

class Collider : public Component, private TransformWatcher {
public:
    ~Collider() override;

    std::string tag;        // how game code recognises what it touched
    float friction = 0.5f;  // >= 0; a contact uses the mean of both colliders' values
    float bounciness = 0;   // [0, 1]; a contact uses the mean of both colliders' values

    bool isTrigger() const { return trigger_; }
    // Takes effect at once: contacts of the old kind end silently, overlaps of the new kind are
    // reported after the next step.
    void SetTrigger(bool trigger);

    // Centre of the shape in the object's own frame (so it scales and turns with the object).
    virtual Vec3 center() const = 0;

    // The body this collider moves with while in the world; nullptr when static or not in it.
    RigidBody* attachedRigidBody() const { return body_; }
    bool inWorld() const { return world_ != nullptr; }

    void OnActivated() final;
    void OnDeactivated() final;

protected:
    Collider();  // out of line: the Bullet members are incomplete here

    // A new Bullet shape for this collider; FitShape sizes it afterwards.
    virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;
    // Sizes the shape for the object's scale (component magnitudes); true if it changed.
    virtual bool FitShape(btCollisionShape& shape, Vec3 scale) const = 0;
    // Size or centre changed: the world refits the shape before its next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class ContactTracker;

    enum class Attachment : std::uint8_t {
        None = 0,
        Standalone = 1,     // its own Bullet object: a static collider or any trigger
        CompoundChild = 2,  // a child shape of its body's compound
    };

    RigidBody* FindBody() const;
    // Enters the world if it runs and its body (if any) runs; a waiting collider is picked up
    // by its body when that enters.
    void Attach(PhysicsWorld& world);
    void AttachTo(PhysicsWorld& world, RigidBody* body);
    void Detach();
    void Reattach();
    // Re-adds a standalone object after its body switched between kinematic and dynamic.
    void RefreshGroup();
    // Before a step: brings a moved, resized or re-parented collider up to date. False when it
    // now belongs to another body (or none) and must be attached again.
    bool SyncToBullet();
    // After a step: its body moved it.
    void FollowBody();

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // only while Standalone is needed; kept for reuse
    BulletWorld* home_ = nullptr;                // the Bullet world object_ joined, if it still holds it
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::uint32_t serial_ = 0;     // new on every entry into the world; names it in contact pairs
    std::uint32_t listIndex_ = 0;  // position in the world's collider list
    std::uint64_t syncedStamp_ = 0;
    bool trigger_ = false;
    Attachment attachment_ = Attachment::None;
};

}  // namespace engine
