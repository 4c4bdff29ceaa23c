/*
 * Builds the view and projection matrices and uses them to go from world to pixels and back. Both
 * directions use the same two matrices, so a pixel's ray passes through the points that project
 * onto it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace engine {

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The view frame is the camera's own frame (x right, y up, z forward): no axis flip, the
    // left-handed projection below takes +z as "into the screen".
    return glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = std::max(aspect, 1e-4f);
    const float nearZ = std::max(nearClip, 1e-4f);
    const float farZ = std::max(farClip, nearZ + 1e-3f);
    if (orthographic) {
        // A size of 5 at aspect 2 shows 20 units across and 10 up.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect, nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(screen.x / std::max(screen.y, 1.0f)) * view;
    // In perspective w is the view depth, negative behind the camera, where x and y come out
    // mirrored: callers must check the returned z. The floor avoids dividing by zero.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    const Vec2 ndc = Vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y, view.z};
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screen) const {
    const Vec2 ndc{pixel.x / std::max(screen.x, 1.0f) * 2 - 1, 1 - pixel.y / std::max(screen.y, 1.0f) * 2};
    const Mat4 inv = glm::inverse(ProjectionMatrix(screen.x / std::max(screen.y, 1.0f)) * ViewMatrix());
    // Unprojects the pixel at both ends of the depth range; the ray starts on the near plane, not
    // at the camera's position.
    Vec4 nearP = inv * Vec4(ndc, -1, 1), farP = inv * Vec4(ndc, 1, 1);
    const Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

}  // namespace engine
