#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Transform stamps start at 0, so "never synced" needs a value no transform has.
constexpr std::uint64_t kUnsynced = ~std::uint64_t{0};

// A stamp only tells of later moves if it was read while the pose was clean: the transform
// skips re-stamping descendants that are already dirty.
std::uint64_t CleanStamp(const Transform& t) {
    t.localToWorld();
    return t.worldStamp();
}

btTransform WorldPose(const Collider& collider) {
    const Transform& t = collider.transform();
    return ToBullet(t.TransformPoint(collider.center()), t.rotation());
}

BulletWorld::Motion MotionOf(const RigidBody* body) {
    if (!body) return BulletWorld::Motion::Static;
    return body->isKinematic() ? BulletWorld::Motion::Kinematic : BulletWorld::Motion::Dynamic;
}

}  // namespace

// The shape and the Bullet object are made with the component, so a pooled object's first
// entry into the world while playing does not make them.
Collider::Collider(std::unique_ptr<btCollisionShape> shape)
    : shape_(std::move(shape)), object_(std::make_unique<btCollisionObject>()) {
    shape_->setUserPointer(this);
    object_->setCollisionShape(shape_.get());
    object_->setUserPointer(this);
    object_->setUserIndex(static_cast<int>(BulletWorld::Owner::Collider));
}

Collider::~Collider() {
    Detach();
    if (BulletWorld::Holds(*object_)) home_->Remove(*object_);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    Reattach();
}

void Collider::ShapeChanged() {
    syncedStamp_ = kUnsynced;
    List();
}

void Collider::OnActivated() {
    if (PhysicsWorld* world = PhysicsWorld::Of(scene())) Attach(*world);
}

void Collider::OnDeactivated() { Detach(); }

RigidBody* Collider::FindBody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (RigidBody* body = t->gameObject().GetComponent<RigidBody>()) return body;
    return nullptr;
}

// The entry is made where the collider is and as large as it is, though it only waits there:
// Bullet's first look at an object must find finite, sensible bounds.
void Collider::Prepare(PhysicsWorld& world) {
    if (BulletWorld::Holds(*object_) || (!trigger_ && FindBody())) return;
    FitShape(*shape_, glm::abs(transform().lossyScale()));
    object_->setWorldTransform(WorldPose(*this));
    home_ = &world.bullet();
    home_->Admit(*object_);
}

void Collider::Attach(PhysicsWorld& world) {
    if (world_ || !isActiveAndEnabled()) return;
    RigidBody* body = FindBody();
    if (body) {
        if (!body->isActiveAndEnabled()) return;
        // A body entering the world gathers its running colliders, this one among them.
        if (!body->world_) body->Attach(world);
    }
    if (!world_) AttachTo(world, body);
}

void Collider::AttachTo(PhysicsWorld& world, RigidBody* body) {
    FitShape(*shape_, glm::abs(transform().lossyScale()));
    world_ = &world;
    body_ = body;
    serial_ = world.Register(*this);
    if (body && !trigger_) {
        attachment_ = Attachment::CompoundChild;
    } else {
        attachment_ = Attachment::Standalone;
        object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   (trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                             : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK));
        object_->setWorldTransform(WorldPose(*this));
        if (home_ != &world.bullet() && BulletWorld::Holds(*object_)) home_->Remove(*object_);
        home_ = &world.bullet();
        home_->Enable(*object_, MotionOf(body), trigger_);
    }
    if (body) body->AddCollider(*this);
    Watch(transform(), world.movedColliders_);
    syncedStamp_ = CleanStamp(transform());
    syncedScale_ = transform().lossyScale();
}

void Collider::Detach(bool switchOff) {
    if (!world_) return;
    if (switchOff && attachment_ == Attachment::Standalone) world_->bullet().Disable(*object_);
    if (body_) body_->RemoveCollider(*this);
    Unwatch();
    world_->Unregister(*this);
    world_ = nullptr;
    body_ = nullptr;
    attachment_ = Attachment::None;
}

// A standalone object that stays standalone changes kind in place, switched on all along.
void Collider::Reattach() {
    if (!world_) return;
    PhysicsWorld& world = *world_;
    Detach(false);
    Attach(world);
    if (attachment_ != Attachment::Standalone && BulletWorld::IsEnabled(*object_)) world.bullet().Disable(*object_);
}

void Collider::RefreshGroup() {
    if (attachment_ == Attachment::Standalone) world_->bullet().Enable(*object_, MotionOf(body_), trigger_);
}

bool Collider::SyncToBullet() {
    const Transform& t = transform();
    if (t.worldStamp() == syncedStamp_) return true;
    // A body on the collider's own object is the nearest whatever the hierarchy does.
    const bool ownBody = body_ && &body_->gameObject() == &gameObject();
    if (!ownBody && FindBody() != body_) return false;
    const Vec3 scale = t.lossyScale();
    const bool resized = FitShape(*shape_, glm::abs(scale));
    if (attachment_ == Attachment::CompoundChild) {
        // On the body's own object only the centre and the scale place the shape in the body;
        // a move of the object moved the body, and the shape with it.
        const bool placed = ownBody && syncedStamp_ != kUnsynced && scale == syncedScale_;
        if (!placed || resized) body_->UpdateChild(*this, resized);
    } else {
        object_->setWorldTransform(WorldPose(*this));
        world_->bullet().Moved(*object_);
    }
    syncedStamp_ = CleanStamp(t);
    syncedScale_ = scale;
    return true;
}

void Collider::FollowBody() {
    if (attachment_ == Attachment::Standalone) {
        object_->setWorldTransform(WorldPose(*this));
        world_->bullet().Moved(*object_);
    }
    syncedStamp_ = CleanStamp(transform());
}

}  // namespace engine
