#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat QuatFromEuler(Vec3 degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

float NormalizeAngle(float degrees) {
    // Most angles are in range already, and there fmod would give them back unchanged.
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod of a tiny negative value plus 360 rounds to exactly 360 in single precision.
    if (a >= 360.0f) a = 0;
    return a;
}

// For R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
// R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column). asin loses precision near
// +-90 degrees, so x comes from atan2 of the exact sine and the cosine's magnitude.
namespace {

float CosX(const glm::mat3& m) { return std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]); }

// Gimbal lock (cos x near 0): only y +- z is defined; all of it goes to y.
float YawRadians(const glm::mat3& m, float cosX) {
    return cosX > 1e-6f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
}

}  // namespace

Vec3 EulerFromQuat(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    const float cosX = CosX(m);
    const float x = std::atan2(-r(1, 2), cosX);
    const float y = YawRadians(m, cosX);
    const float z = cosX > 1e-6f ? std::atan2(r(1, 0), r(1, 1)) : 0.0f;
    return {NormalizeAngle(glm::degrees(x)), NormalizeAngle(glm::degrees(y)), NormalizeAngle(glm::degrees(z))};
}

float YawFromQuat(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    return NormalizeAngle(glm::degrees(YawRadians(m, CosX(m))));
}

}  // namespace engine
