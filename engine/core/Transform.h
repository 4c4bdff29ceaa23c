// Position, rotation and scale of a scene object, local to its parent, with the world pose
// derived on demand and cached. Angles are degrees; Euler angles follow engine/core/Math.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TransformWatcher.h"

namespace engine {

class GameObject;

enum class Space : std::uint8_t { Self = 0, World = 1 };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Keeps the world pose when worldPositionStays, otherwise keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkWorldDirty();
    }
    void SetLocalRotation(Quat q);
    // The same for a rotation the caller normalized (glm::normalize) already, as when one turn
    // goes to many transforms: it is kept as given.
    void SetLocalUnitRotation(Quat unit) {
        localRotation_ = unit;
        MarkWorldDirty();
    }
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    void SetLocalPositionAndRotation(Vec3 p, Quat q);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 forward() const { return rotation() * kForward; }

    // Rotates by `degrees` about `axis`, the axis given in this transform's own frame or the world's.
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void Translate(Vec3 delta, Space space = Space::Self);

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
    Vec3 InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

    // Changes whenever the world pose of this transform changes (its own or an ancestor's move),
    // so a mirror such as the physics world can tell what moved since it last looked.
    std::uint64_t worldStamp() const { return worldStamp_; }

private:
    friend class TransformWatcher;

    // Called on every move, often for a transform that is dirty already (a box of a tower that
    // moves as a whole), so the check that ends the walk there costs no call.
    void MarkWorldDirty() {
        worldStamp_ = ++lastStamp_;
        for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->List();
        if (!worldDirty_) MarkSubtreeDirty();
    }
    // A dirty transform's descendants are all dirty already, so the walk stops there; the stamp
    // still moves for every transform whose world pose changed.
    void MarkSubtreeDirty();
    void UpdateWorld() const;

    inline static std::uint64_t lastStamp_ = 0;  // stamps only grow, whatever transform they mark

    GameObject* owner;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};

    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool worldDirty_ = false;
    std::uint64_t worldStamp_ = 0;
    TransformWatcher* watchers_ = nullptr;  // see TransformWatcher; linked through the watchers
};

}  // namespace engine
