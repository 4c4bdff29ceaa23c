#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

constexpr float kSmallestHalfExtent = 0.001f;

}  // namespace

BoxCollider::BoxCollider() : Collider(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))) {}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

bool BoxCollider::FitShape(btCollisionShape& shape, Vec3 scale) const {
    auto& box = static_cast<btBoxShape&>(shape);
    const Vec3 half = glm::max(0.5f * size_ * scale, Vec3(kSmallestHalfExtent));
    const Vec3 current = FromBullet(box.getHalfExtentsWithMargin());
    if (glm::all(glm::lessThan(glm::abs(half - current), Vec3(1e-6f)))) return false;
    // Bullet keeps its collision margin inside a box; a thin box needs a thinner margin, or
    // the margin would be all there is of it.
    const float margin = std::min(CONVEX_DISTANCE_MARGIN, 0.25f * std::min({half.x, half.y, half.z}));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBullet(half) - btVector3(margin, margin, margin));
    return true;
}

}  // namespace engine
