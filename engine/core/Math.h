// Vector and rotation types of the engine, with the world's conventions:
// x right, y up, z forward (left-handed), angles in degrees at every API boundary.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Euler angles in degrees, composed as q = qy * qx * qz (z applied first, then x, then y).
Quat QuatFromEuler(Vec3 degrees);
// The inverse of QuatFromEuler, each angle normalised to [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// EulerFromQuat(q).y alone.
float YawFromQuat(const Quat& q);
// Rotation by `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, Vec3 axis);
// Wraps an angle in degrees into [0, 360).
float NormalizeAngle(float degrees);

}  // namespace engine
