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
    // The concrete collider's Bullet shape, any size: FitShape sizes it before each use.
    explicit Collider(std::unique_ptr<btCollisionShape> shape);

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
    // Joins the world's Bullet switched off if it would enter as an object of its own.
    void Prepare(PhysicsWorld& world);
    // Enters the world if it runs and its body (if any) runs; a waiting collider is picked up
    // by its body when that enters.
    void Attach(PhysicsWorld& world);
    void AttachTo(PhysicsWorld& world, RigidBody* body);
    // Leaving the world for a moment (switchOff false: Attach follows at once) keeps a
    // standalone object switched on in Bullet.
    void Detach(bool switchOff = true);
    void Reattach();
    // A standalone object's group follows its body's switch between kinematic and dynamic.
    void RefreshGroup();
    // Before a step: brings a moved, resized or re-parented collider up to date. False when it
    // now belongs to another body (or none) and must be attached again.
    bool SyncToBullet();
    // After a step: its body moved it.
    void FollowBody();

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // switched on in Bullet only while Standalone
    BulletWorld* home_ = nullptr;                // the Bullet world object_ joined, if it still holds it
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;
    std::uint32_t serial_ = 0;     // new on every entry into the world; names it in contact pairs
    std::uint32_t listIndex_ = 0;  // position in the world's collider list
    std::uint64_t syncedStamp_ = 0;
    Vec3 syncedScale_{1};  // the object's scale when the shape was last placed
    bool trigger_ = false;
    Attachment attachment_ = Attachment::None;
};

}  // namespace engine
