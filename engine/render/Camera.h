// The view of the scene. The renderer draws through the first running camera (the main camera).
// The camera looks along its object's forward axis (+z) with +y up, in the left-handed world.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/RenderComponent.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public RenderComponent {
public:
    float fieldOfView = 60;   // vertical, degrees, in (0, 180)
    float nearClip = 0.3f;    // world units, > 0
    float farClip = 500;      // world units, > nearClip
    Color backgroundColor{0.45f, 0.75f, 0.98f, 1};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units, when orthographic

    // World to view: the inverse of the object's position and rotation (scale is ignored).
    Mat4 ViewMatrix() const;
    // View to clip for a viewport of width / height `aspect`, depth -1..1.
    Mat4 ProjectionMatrix(float aspect) const;
    // A world point to window pixels (origin top-left, y down) of a `screen`-sized viewport;
    // z is the distance in front of the camera along its forward axis (negative: behind).
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
    // The ray from the camera through a window pixel.
    Ray ScreenPointToRay(Vec2 pixel, Vec2 screen) const;

    void Collect(RenderList& list) override;
};

}  // namespace engine
