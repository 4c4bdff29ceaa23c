// Conversions between the engine's glm types and Bullet's. Only physics sources include this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

// Debian's Bullet is built single precision; a double build links and then crashes.
static_assert(sizeof(btScalar) == 4, "Bullet must be the single-precision build");

namespace engine {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vec3 position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine
