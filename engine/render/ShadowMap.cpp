#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"

namespace engine {

ShadowMap::ShadowMap(int size) : size(size) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering with comparison gives each tap a 2x2 blend of lit/shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

void ShadowMap::Fit(const Camera& camera, float aspect, Vec3 lightDirection, float distance) {
    const float nearZ = std::max(camera.nearClip, 0.01f);
    const float farZ = std::clamp(distance, nearZ + 0.1f, std::max(camera.farClip, nearZ + 0.1f));
    // Bounding sphere of the view slice [near, far]: its centre lies on the view axis where the
    // far corner and the near corner are equally distant.
    float radius, centreZ;
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        centreZ = (nearZ + farZ) * 0.5f;
        radius = std::sqrt(w * w + h * h + (farZ - nearZ) * (farZ - nearZ) * 0.25f);
    } else {
        const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        const float k = t * t * (1 + aspect * aspect);  // squared half-diagonal per unit of depth
        centreZ = std::min(farZ, (farZ + nearZ) * 0.5f * (1 + k));
        const float farCorner = std::sqrt(k * farZ * farZ + (farZ - centreZ) * (farZ - centreZ));
        const float nearCorner = std::sqrt(k * nearZ * nearZ + (centreZ - nearZ) * (centreZ - nearZ));
        radius = std::max(farCorner, nearCorner);
    }
    radius = std::ceil(radius * 4) / 4;  // steady against float noise as the camera turns

    const Transform& ct = camera.transform();
    const Vec3 centre = ct.position() + ct.forward() * centreZ;
    const Vec3 dir = glm::normalize(lightDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    // Casters up to 60 units behind the sphere (toward the light) still throw their shadows in.
    const float behind = 60;
    const Mat4 view = glm::lookAtLH(centre - dir * (radius + behind), centre, up);
    Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2 * radius + behind);

    // Snap the world origin to a texel so the map moves in whole texels.
    const Vec4 origin = projection * view * Vec4(0, 0, 0, 1);
    const float half = static_cast<float>(size) * 0.5f;
    const Vec2 texelPos = Vec2(origin) * half;
    const Vec2 offset = (glm::round(texelPos) - texelPos) / half;
    projection[3][0] += offset.x;
    projection[3][1] += offset.y;
    viewProjection = projection * view;
    texelWorld_ = 2 * radius / static_cast<float>(size);
}

void ShadowMap::BeginCasters() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
