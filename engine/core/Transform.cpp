/*
 * Keeps a tree of transforms whose local values are the source and whose world matrix and rotation
 * are caches. Setters store local values and mark the transform and its subtree dirty; world
 * setters first convert into the parent's frame. Reading a world value refreshes stale ancestors
 * first, then the transform itself, so a clean transform has only clean ancestors. Watchers hang
 * on a transform as a linked list and are queued by the same marking.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
constexpr std::size_t kFirstChildrenRoom = 8;
}  // namespace

// Does nothing for the current parent, for itself or for one of its own descendants. A null parent
// makes it a root.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    Vec3 worldPos{0}, worldScale{1};
    Quat worldRot{1, 0, 0, 0};
    if (worldPositionStays) {
        // Read while the old parent is still linked, because the world pose is derived through it.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_) {
        // From the back: a pool's holder has hundreds of children, and the one taken out is
        // most often the one put back last.
        auto& siblings = parent_->children_;
        // A reverse iterator's base() is one element further on, so next(at).base() is the forward
        // iterator to the very element found.
        const auto at = std::find(siblings.rbegin(), siblings.rend(), this);
        if (at != siblings.rend()) siblings.erase(std::next(at).base());
    }
    parent_ = newParent;
    if (parent_) {
        // Room for a few from the first child on: a pooled object that gains a child while
        // playing (a box in the tower) then finds the room its template left.
        if (parent_->children_.capacity() == 0) parent_->children_.reserve(kFirstChildrenRoom);
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        if (parent_) {
            // World is parent times local, so each local value is the old world value with the new
            // parent's part taken out: a world scale of 6 under a parent of 2 becomes 3.
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::inverse(parent_->rotation()) * worldRot;
            localScale_ = worldScale / parent_->lossyScale();
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkWorldDirty();
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetLocalRotation(Quat q) { SetLocalUnitRotation(glm::normalize(q)); }

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkWorldDirty();
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// Multiplies the scales up the chain component by component, ignoring rotations, and is worked out
// anew on each call.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    if (parent_) {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    const Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world case multiplies
        // on the left, about the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::Translate(Vec3 delta, Space space) {
    // The delta is rotated but not scaled, so one unit is one world unit even under a parent
    // scaled by 2.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

const Mat4& Transform::localToWorld() const {
    UpdateWorld();
    return world_;
}

void Transform::MarkSubtreeDirty() {
    worldDirty_ = true;
    // Goes through MarkWorldDirty so that each child gets its own stamp and alerts its watchers
    // before its dirty flag is tested.
    for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // T * R * S built directly: the rotation's columns scaled, the position last. The same
    // numbers as multiplying the three out, without two matrix products per transform.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0), Vec4(r[2] * localScale_.z, 0),
                     Vec4(localPosition_, 1));
    if (parent_) {
        // Brings the parent up to date first; the rotation on the next line then comes from its
        // fresh cache.
        world_ = parent_->localToWorld() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

// Leaves any earlier watch first, since a watcher has a single link and can be in only one
// transform's list.
void TransformWatcher::Watch(Transform& transform, std::vector<TransformWatcher*>& queue) {
    Unwatch();
    watched_ = &transform;
    queue_ = &queue;
    nextWatcher_ = transform.watchers_;
    transform.watchers_ = this;
}

void TransformWatcher::Unwatch() {
    if (!watched_) return;
    // Walks the links rather than the watchers, so removing the head needs no separate case.
    for (TransformWatcher** link = &watched_->watchers_; *link; link = &(*link)->nextWatcher_) {
        if (*link != this) continue;
        *link = nextWatcher_;
        break;
    }
    // Blanked and not erased: erasing would shift later entries and make their stored places
    // wrong. The queue's walker must therefore skip nulls.
    if (listed()) (*queue_)[listedAt_] = nullptr;
    watched_ = nullptr;
    nextWatcher_ = nullptr;
    queue_ = nullptr;
    listedAt_ = kNotListed;
}

}  // namespace engine
