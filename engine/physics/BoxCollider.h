// A box collider: an axis-aligned box in its object's frame, scaled and turned with the object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider();

    Vec3 size() const { return size_; }
    // Edge lengths in the object's own units, each > 0 (the object's scale multiplies them).
    void SetSize(Vec3 size);
    Vec3 center() const override { return center_; }
    void SetCenter(Vec3 center);

protected:
    bool FitShape(btCollisionShape& shape, Vec3 scale) const override;

private:
    Vec3 size_{1};
    Vec3 center_{0};
};

}  // namespace engine
