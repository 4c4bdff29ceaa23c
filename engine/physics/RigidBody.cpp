#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kSmallestMass = 0.001f;

std::uint64_t CleanStamp(const Transform& t) {
    t.localToWorld();
    return t.worldStamp();
}

// A body without solid colliders still needs a shape; an empty one never collides and keeps
// its bounds finite (an empty compound's bounds overflow and Bullet drops the body).
btEmptyShape& EmptyShape() {
    static btEmptyShape shape;
    return shape;
}

btVector3 Factors(RigidBody::Freeze frozen, RigidBody::Freeze x, RigidBody::Freeze y, RigidBody::Freeze z) {
    return {HasAny(frozen, x) ? 0.0f : 1.0f, HasAny(frozen, y) ? 0.0f : 1.0f, HasAny(frozen, z) ? 0.0f : 1.0f};
}

btVector3 LinearFactor(RigidBody::Freeze frozen) {
    using F = RigidBody::Freeze;
    return Factors(frozen, F::PositionX, F::PositionY, F::PositionZ);
}

btVector3 AngularFactor(RigidBody::Freeze frozen) {
    using F = RigidBody::Freeze;
    return Factors(frozen, F::RotationX, F::RotationY, F::RotationZ);
}

btTransform PoseOf(const Transform& t) { return ToBullet(t.position(), t.rotation()); }

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr float kTolerance = 1e-5f;
    return (a.getOrigin() - b.getOrigin()).length2() < kTolerance * kTolerance &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kTolerance;
}

}  // namespace

// The Bullet body and room for one collider, the usual number, are made with the component;
// Prepare makes room for more, so a pooled object's first entry into the world while playing
// does not make them.
RigidBody::RigidBody()
    : compound_(std::make_unique<btCompoundShape>(false, 1)),
      // Any mass: the body takes its own at each entry into a world (Rebuild).
      body_(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &EmptyShape(), btVector3(1, 1, 1)))) {
    colliders_.reserve(1);
    body_->setUserPointer(this);
    body_->setUserIndex(static_cast<int>(BulletWorld::Owner::Body));
}

// Colliders point at the body; they leave the world with it.
RigidBody::~RigidBody() {
    Detach();
    if (BulletWorld::Holds(*body_)) home_->Remove(*body_);
}

void RigidBody::OnActivated() {
    if (PhysicsWorld* world = PhysicsWorld::Of(scene())) Attach(*world);
}

void RigidBody::OnDeactivated() { Detach(); }

void RigidBody::Prepare(PhysicsWorld& world) {
    if (BulletWorld::Holds(*body_)) return;
    KeepRoomForColliders();
    home_ = &world.bullet();
    home_->Admit(*body_);
}

// Every collider that could move with the body, whether on now or not, solid or a trigger.
void RigidBody::KeepRoomForColliders() {
    int count = 0;
    constexpr bool kInactiveToo = true;
    gameObject().ForEachComponentInChildren<Collider>([&](Collider& c) { count += c.FindBody() == this ? 1 : 0; },
                                                      kInactiveToo);
    if (count > 1 && compound_->getNumChildShapes() == 0) compound_ = std::make_unique<btCompoundShape>(false, count);
    colliders_.reserve(static_cast<std::size_t>(count));
}

void RigidBody::Attach(PhysicsWorld& world) {
    if (world_ || !isActiveAndEnabled()) return;
    if (home_ != &world.bullet() && BulletWorld::Holds(*body_)) home_->Remove(*body_);
    home_ = &world.bullet();
    world_ = &world;
    world.Register(*this);

    batching_ = true;
    gameObject().ForEachComponentInChildren<Collider>([&](Collider& c) {
        if (!c.world_ && c.isActiveAndEnabled() && c.FindBody() == this) c.AttachTo(world, this);
    });
    batching_ = false;

    body_->setLinearVelocity(ToBullet(velocity_));
    body_->setAngularVelocity(ToBullet(angularVelocity_));
    Rebuild();
}

void RigidBody::Detach() {
    if (!world_) return;
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    batching_ = true;
    while (!colliders_.empty()) colliders_.back()->Detach();
    batching_ = false;
    SwitchOff();
    // The shape may be a collider's own box, and that collider may go away while the body waits.
    body_->setCollisionShape(&EmptyShape());
    world_->Unregister(*this);
    world_ = nullptr;
}

void RigidBody::SwitchOff() {
    if (!inBullet_) return;
    home_->Disable(*body_);
    Unwatch();
    inBullet_ = false;
}

void RigidBody::Rebuild() {
    const bool solid = compound_->getNumChildShapes() > 0;
    body_->setCollisionShape(BulletShape());
    UpdateMassProperties();  // setMassProps sets or clears the static flag: flags come after
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (solid) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body_->setCollisionFlags(flags);
    // Kinematic bodies never sleep: a sleeping one would stop sensing what moves into it.
    body_->forceActivationState(kinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->setDeactivationTime(0);
    body_->setFlags(useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity_ ? ToBullet(world_->settings().gravity) : btVector3(0, 0, 0));
    body_->setDamping(linearDamping_, angularDamping_);
    ApplyFactors();

    Place();
    awakeAtLastPull_ = true;
    if (kinematic_ && !solid) {
        SwitchOff();
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    // A body already in Bullet changes in place: the pairs of its old shape or kind end there.
    home_->Enable(*body_, kinematic_ ? BulletWorld::Motion::Kinematic : BulletWorld::Motion::Dynamic, solid);
    if (inBullet_) return;
    // Only a body in Bullet hears of its moves; one that comes back is placed where it is then.
    Watch(transform(), world_->movedBodies_);
    inBullet_ = true;
}

void RigidBody::UpdateMassProperties() {
    compound_->recalculateLocalAabb();
    const int children = compound_->getNumChildShapes();
    if (kinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia = btVector3(1, 1, 1) * (mass_ / 6.0f);  // a unit cube's, when shapeless
        if (children > 0) BulletShape()->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
    body_->updateInertiaTensor();

    // Continuous collision for bodies that move more than half their thinnest size in a step:
    // Bullet sweeps a sphere that fits inside the body and stops it at the first solid hit.
    // It only does so for a convex shape, so not for compound bodies.
    float thinnest = 0;
    for (int i = 0; i < children; ++i) {
        btVector3 low, high;
        compound_->getChildShape(i)->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = 0.5f * (high - low);
        const float smallest = std::min({half.x(), half.y(), half.z()});
        thinnest = i == 0 ? smallest : std::min(thinnest, smallest);
    }
    body_->setCcdMotionThreshold(kinematic_ ? 0.0f : thinnest);
    body_->setCcdSweptSphereRadius(0.9f * thinnest);

    if (inBullet_) {
        home_->dynamics().updateSingleAabb(body_.get());
        body_->activate(true);
    }
}

void RigidBody::ApplyFactors() {
    body_->setLinearFactor(LinearFactor(freeze_));
    body_->setAngularFactor(AngularFactor(freeze_));
}

void RigidBody::Place() {
    const btTransform pose = PoseOf(transform()) * ShapeOffset();
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    syncedStamp_ = CleanStamp(transform());
}

btTransform RigidBody::RelativePose(const Collider& collider) const {
    const Transform& c = collider.transform();
    return PoseOf(transform()).inverseTimes(ToBullet(c.TransformPoint(collider.center()), c.rotation()));
}

// Bullet's body origin is the centre of mass. For a body of one box that is the box's centre,
// which may be off the object's origin (a box standing on its base); a compound keeps the
// object's origin.
btTransform RigidBody::ShapeOffset() const {
    return compound_->getNumChildShapes() == 1 ? compound_->getChildTransform(0) : btTransform::getIdentity();
}

void RigidBody::AddCollider(Collider& collider) {
    colliders_.push_back(&collider);
    if (collider.attachment_ != Collider::Attachment::CompoundChild) return;
    compound_->addChildShape(RelativePose(collider), collider.shape_.get());
    if (!batching_) ShapeChanged();
}

void RigidBody::RemoveCollider(Collider& collider) {
    colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &collider));
    if (collider.attachment_ != Collider::Attachment::CompoundChild) return;
    compound_->removeChildShape(collider.shape_.get());
    if (!batching_) ShapeChanged();
}

void RigidBody::UpdateChild(Collider& collider, bool resized) {
    const btTransform relative = RelativePose(collider);
    for (int i = 0; i < compound_->getNumChildShapes(); ++i) {
        if (compound_->getChildShape(i) != collider.shape_.get()) continue;
        const bool moved = !NearlyEqual(compound_->getChildTransform(i), relative);
        if (moved) compound_->updateChildTransform(i, relative, false);
        if (moved && compound_->getNumChildShapes() == 1) Place();
        if (moved || resized) ShapeChanged();
        return;
    }
}

// The compound always holds every solid collider of the body, but Bullet is given the simplest
// shape that is the same: nothing, the one box itself placed at the shape offset (which keeps
// continuous collision, and is cheaper), or the compound.
btCollisionShape* RigidBody::BulletShape() const {
    const int children = compound_->getNumChildShapes();
    if (children == 0) return &EmptyShape();
    if (children == 1) return compound_->getChildShape(0);
    return compound_.get();
}

// A new shape changes the algorithm of every pair the body is in, so that needs a fresh entry
// into Bullet; other changes only move the mass and bounds.
void RigidBody::ShapeChanged() {
    if (BulletShape() != body_->getCollisionShape()) {
        Rebuild();
    } else {
        UpdateMassProperties();
    }
}

void RigidBody::SetMass(float kilograms) {
    mass_ = std::max(kilograms, kSmallestMass);
    if (world_) UpdateMassProperties();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (!world_) return;
    Rebuild();
    for (Collider* c : colliders_) c->RefreshGroup();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    if (world_) Rebuild();
}

void RigidBody::SetConstraints(Freeze frozen) {
    freeze_ = frozen;
    const btVector3 linear = LinearFactor(frozen), angular = AngularFactor(frozen);
    velocity_ *= FromBullet(linear);
    angularVelocity_ *= FromBullet(angular);
    if (!world_) return;
    ApplyFactors();
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
    body_->activate(true);
}

void RigidBody::SetDamping(float linear, float angular) {
    linearDamping_ = std::clamp(linear, 0.0f, 1.0f);
    angularDamping_ = std::clamp(angular, 0.0f, 1.0f);
    if (world_) body_->setDamping(linearDamping_, angularDamping_);
}

Vec3 RigidBody::velocity() const { return world_ ? FromBullet(body_->getLinearVelocity()) : velocity_; }

Vec3 RigidBody::angularVelocity() const {
    return world_ ? FromBullet(body_->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetVelocity(Vec3 unitsPerSecond) {
    const Vec3 v = unitsPerSecond * FromBullet(LinearFactor(freeze_));
    if (!world_) {
        velocity_ = v;
    } else if (!kinematic_) {
        body_->setLinearVelocity(ToBullet(v));
        body_->activate(true);
    }
}

void RigidBody::SetAngularVelocity(Vec3 radiansPerSecond) {
    const Vec3 w = radiansPerSecond * FromBullet(AngularFactor(freeze_));
    if (!world_) {
        angularVelocity_ = w;
    } else if (!kinematic_) {
        body_->setAngularVelocity(ToBullet(w));
        body_->activate(true);
    }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
        if (!world_) return;
        body_->applyCentralForce(ToBullet(force));
        body_->activate(true);
        return;
    case ForceMode::Impulse: SetVelocity(velocity() + force / mass_); return;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); return;
    }
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Impulse:
        if (!world_) return;
        if (mode == ForceMode::Force) {
            body_->applyTorque(ToBullet(torque));
        } else {
            body_->applyTorqueImpulse(ToBullet(torque));
        }
        body_->activate(true);
        return;
    case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); return;
    }
}

bool RigidBody::IsSleeping() const {
    return world_ && !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (world_) body_->activate(true);
}

void RigidBody::SyncToBullet() {
    const Transform& t = transform();
    if (t.worldStamp() == syncedStamp_) return;
    const btTransform pose = PoseOf(t) * ShapeOffset();
    body_->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives its
    // velocity from the two, which is how it pushes dynamic bodies it moves into.
    if (kinematic_) {
        home_->Moved(*body_);
    } else {
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
    }
    syncedStamp_ = CleanStamp(t);
}

void RigidBody::NoteStepStart() { velocityAtStepStart_ = FromBullet(body_->getLinearVelocity()); }

// A body that fell asleep in this step moved during it, so it is pulled once more.
void RigidBody::SyncFromBullet() {
    if (kinematic_) return;
    const bool awake = body_->isActive();
    if (!awake && !awakeAtLastPull_) return;
    awakeAtLastPull_ = awake;
    const btTransform pose = body_->getWorldTransform() * ShapeOffset().inverse();
    Transform& t = transform();
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    syncedStamp_ = CleanStamp(t);
    for (Collider* c : colliders_) c->FollowBody();
}

// Dynamic bodies report the velocity they came in with; a kinematic body's velocity for this
// step is only known once Bullet has compared its poses.
Vec3 RigidBody::VelocityForContacts() const {
    return kinematic_ ? FromBullet(body_->getLinearVelocity()) : velocityAtStepStart_;
}

}  // namespace engine
