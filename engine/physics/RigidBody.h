// A body that Bullet moves: the object it sits on, with every collider on that object and on
// its children (down to the next RigidBody), moves as one rigid compound.
//
// Dynamic (the default): gravity, forces and contacts move it, and its transform is written
// after each physics step. A body made of one solid box turns about the box's centre and is
// swept continuously when it moves more than half its thinnest size in a step, so a small fast
// box cannot pass through a wall or floor. A body of several solid colliders turns about its
// object's origin and is not swept. Velocity is that of the centre the body turns about. Kinematic: it follows its transform (also when a parent moves it),
// pushes dynamic bodies out of its way and is never pushed itself.
//
// Units: world units, seconds, kilograms. Linear velocity in units per second; angular velocity
// in radians per second about world axes, in the same sense as the engine's rotations (a
// positive angle about y turns +z toward +x). A body that is not in the world (inactive,
// disabled) keeps its settings and velocity for when it comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TransformWatcher.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btTransform;

namespace engine {

class BulletWorld;
class Collider;
class PhysicsWorld;

class RigidBody final : public Component, private TransformWatcher {
public:
    enum class ForceMode : std::uint8_t {
        Force = 0,           // newtons (torque: newton metres), acting over the next step
        Impulse = 1,         // newton seconds: velocity changes by impulse / mass at once
        VelocityChange = 2,  // velocity changes by the vector at once, whatever the mass
    };
    // Axes along or about which the body cannot move; combine with |.
    enum class Freeze : std::uint8_t {
        None = 0,
        PositionX = 1 << 0,
        PositionY = 1 << 1,
        PositionZ = 1 << 2,
        RotationX = 1 << 3,
        RotationY = 1 << 4,
        RotationZ = 1 << 5,
        Position = PositionX | PositionY | PositionZ,
        Rotation = RotationX | RotationY | RotationZ,
        All = Position | Rotation,
    };

    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);  // > 0; smaller values are raised to 0.001
    bool isKinematic() const { return kinematic_; }
    // Takes effect at once; a body made dynamic keeps the velocity it was moving with.
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    Freeze constraints() const { return freeze_; }
    void SetConstraints(Freeze frozen);  // also zeroes the frozen parts of the velocity
    float linearDamping() const { return linearDamping_; }
    float angularDamping() const { return angularDamping_; }
    // Fractions of velocity lost per second, each in [0, 1].
    void SetDamping(float linear, float angular);

    // Kinematic: the velocity of the motion it followed in the last step (setting it does nothing);
    // zero while it has no solid collider, as Bullet is then not told of it (its triggers are
    // objects of their own, and nothing else could touch it).
    Vec3 velocity() const;
    void SetVelocity(Vec3 unitsPerSecond);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    // Ignored on a kinematic body. Force and Impulse torques need the body in the world;
    // the other modes also change the kept velocity of a body that is not.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // A dynamic body at rest long enough stops being simulated until something touches it or
    // the game changes it (any velocity, force, transform or setting change wakes it).
    bool IsSleeping() const;
    void WakeUp();
    bool inWorld() const { return world_ != nullptr; }

    void OnActivated() final;
    void OnDeactivated() final;

private:
    friend class Collider;
    friend class PhysicsWorld;
    friend class ContactTracker;

    // Joins the world's Bullet switched off, ahead of the body's first entry.
    void Prepare(PhysicsWorld& world);
    // Room in the compound and the collider list for the colliders the object has now.
    void KeepRoomForColliders();
    void Attach(PhysicsWorld& world);
    void Detach();
    // Takes the body out of Bullet, configures it for its current state and puts it back in,
    // unless it is kinematic without a solid collider: such a body (a road box, whose trigger is
    // an object of its own; a box carried in the tower) would only cost Bullet an entry to move
    // and to derive a velocity for, each step.
    void Rebuild();
    void SwitchOff();
    void UpdateMassProperties();
    void ApplyFactors();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // A collider's pose relative to the body or its size changed.
    void UpdateChild(Collider& collider, bool resized);
    void ShapeChanged();
    btCollisionShape* BulletShape() const;
    btTransform ShapeOffset() const;
    btTransform RelativePose(const Collider& collider) const;
    // Puts the Bullet body where the transform is, with no motion in between.
    void Place();

    // Before a step: the body's transform moved, so Bullet's pose follows it.
    void SyncToBullet();
    void NoteStepStart();
    void SyncFromBullet();
    Vec3 VelocityForContacts() const;

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    PhysicsWorld* world_ = nullptr;
    BulletWorld* home_ = nullptr;  // the Bullet world body_ joined, if it still holds it
    bool inBullet_ = false;        // switched on there (a kinematic body without solids never is)
    std::vector<Collider*> colliders_;  // every collider in the world that moves with this body
    std::uint32_t listIndex_ = 0;       // position in the world's body list
    std::uint64_t syncedStamp_ = 0;
    bool batching_ = false;             // colliders join or leave together: fix the shape once
    bool awakeAtLastPull_ = false;
    Vec3 velocityAtStepStart_{0};

    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    Freeze freeze_ = Freeze::None;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    Vec3 velocity_{0};         // kept while out of the world
    Vec3 angularVelocity_{0};
};

constexpr RigidBody::Freeze operator|(RigidBody::Freeze a, RigidBody::Freeze b) {
    return static_cast<RigidBody::Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasAny(RigidBody::Freeze set, RigidBody::Freeze bits) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(bits)) != 0;
}

}  // namespace engine
