// The directional light's depth map. It covers a sphere around the near part of the camera's
// view (up to the light's shadow distance), so shadows follow the camera; the sphere's size
// depends only on the lens, and the map moves in whole texels, so shadow edges stand still
// while the camera moves and turns. Needs a current context.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;

class ShadowMap {
public:
    // 768 texels a side: side by side with 1024 and 2048 in play (a 540 x 960 window, the
    // tower's and the boxes' shadows on the road and on each other) the soft-filtered edges look
    // the same, while at 512 the shadows between rows of boxes blur away. Depths of 16 bits: the
    // map spans only the light's shadow distance, so they resolve far finer than the acne offset
    // and look the same as 24. The map takes 1.1 MiB of memory (2 at 1024, 16 at 2048 in 32 bits).
    explicit ShadowMap(int size = 768);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Aims the map for `camera` (viewport width / height `aspect`) and a light travelling along
    // `lightDirection` (unit), covering `distance` world units in front of the camera.
    void Fit(const Camera& camera, float aspect, Vec3 lightDirection, float distance);
    // Binds the map as the render target and clears it; the caller draws the casters.
    void BeginCasters() const;

    const Mat4& lightViewProjection() const { return viewProjection; }
    unsigned depthTexture() const { return texture; }
    float texel() const { return 1.0f / static_cast<float>(size); }
    // World size of one texel: how far lookups move out along the normal against acne.
    float texelWorld() const { return texelWorld_; }

private:
    int size;
    unsigned framebuffer = 0, texture = 0;
    Mat4 viewProjection{1};
    float texelWorld_ = 0.01f;
};

}  // namespace engine
