// Small helpers that read like operations of the engine's own types: the alpha of a colour and
// turning a transform in the x-y plane. Angles are degrees, from atan2, in (-180, 180]. To turn
// a transform to an angle a sets its world rotation to a about the world forward axis (+z), so
// its local x axis points along a in the x-y plane (a = 90: along +y).
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class ExtensionMethods final {
public:
    // Which local axis of the transform is to face the target. Kept 32-bit to match the authored
    // data that names it.
    enum class AxisType : std::int32_t { X_Red = 0, Y_Green = 1, Z_Blue = 2 };

    ExtensionMethods() = delete;

    // (color.r, color.g, color.b, alpha).
    static engine::Color ChangeAlpha(engine::Color color, float alpha);

    // Turns `who` so its local x axis points at the target's world x, y (z is ignored).
    static void LookAt2D(engine::Transform& who, const engine::Transform& target);
    static void LookAt2D(engine::Transform& who, const engine::GameObject& target);
    static void LookAt2D(engine::Transform& who, engine::Vec3 target);
    static void LookAt2D(engine::Transform& who, engine::Vec2 target);
    // X_Red as above; Y_Green turns 90 degrees less so the local y axis faces the target;
    // Z_Blue leaves `who` as it is.
    static void LookAt2D(engine::Transform& who, const engine::Transform& target, AxisType faceAxis);

    // Turns `who` to the angle of `direction`; with an axis as in LookAt2D.
    static void LookAtDirection2D(engine::Transform& who, engine::Vec2 direction);
    static void LookAtDirection2D(engine::Transform& who, engine::Vec2 direction, AxisType faceAxis);

    // Angle from `who`'s world x, y to the point, degrees in (-180, 180].
    static float AngleToPoint2D(const engine::Transform& who, engine::Vec2 targetPoint);
    // Angle of the direction, degrees in (-180, 180]; `who` is not used.
    static float AngleToDirection2D(const engine::Transform& who, engine::Vec2 direction);

    // True when one is above zero and the other below; zero is never of opposite sign.
    static bool OppositeSign(float a, float b);
};

}  // namespace game
