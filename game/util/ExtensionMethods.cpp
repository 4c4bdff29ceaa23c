/*
 * Turns transforms within the x-y plane to face a point, another transform or a direction, and
 * adds small helpers for colour and sign. The facing calls get an angle in degrees from AngleOf
 * and pass it to TurnTo, which sets the rotation. Overloads without an axis argument face with
 * X_Red. Depth is ignored throughout.
 */
#include "game/util/ExtensionMethods.h"

#include <cmath>

namespace game {
namespace {

// atan2 gives -180 for a negative zero y; the family promises (-180, 180], so fold it over.
float AngleOf(engine::Vec2 direction) {
    // Degrees from the positive x axis: (0, 2) gives 90, (-1, 0) gives 180, and length does not
    // matter.
    const float degrees = glm::degrees(std::atan2(direction.y, direction.x));
    return degrees <= -180.0f ? 180.0f : degrees;
}

engine::Vec2 FlatPosition(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    return {p.x, p.y};
}

// Facing with z would need a turn out of the x-y plane, so Z_Blue (like any unknown value)
// leaves the rotation alone.
void TurnTo(engine::Transform& who, float degrees, ExtensionMethods::AxisType faceAxis) {
    using AxisType = ExtensionMethods::AxisType;
    if (faceAxis != AxisType::X_Red && faceAxis != AxisType::Y_Green) return;
    // The y axis sits 90 degrees ahead of x, so that much is taken off: facing (0, 1), at angle
    // 90, needs a turn of 0.
    const float turn = faceAxis == AxisType::Y_Green ? degrees - 90.0f : degrees;
    // Replaces the whole rotation, so an earlier tilt out of the plane is lost.
    who.SetRotation(engine::AngleAxis(turn, engine::kForward));
}

}  // namespace

engine::Color ExtensionMethods::ChangeAlpha(engine::Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

void ExtensionMethods::LookAt2D(engine::Transform& who, const engine::Transform& target) {
    LookAt2D(who, target, AxisType::X_Red);
}

void ExtensionMethods::LookAt2D(engine::Transform& who, const engine::GameObject& target) {
    LookAt2D(who, target.transform(), AxisType::X_Red);
}

void ExtensionMethods::LookAt2D(engine::Transform& who, engine::Vec3 target) {
    LookAt2D(who, engine::Vec2(target.x, target.y));
}

void ExtensionMethods::LookAt2D(engine::Transform& who, engine::Vec2 target) {
    TurnTo(who, AngleToPoint2D(who, target), AxisType::X_Red);
}

void ExtensionMethods::LookAt2D(engine::Transform& who, const engine::Transform& target, AxisType faceAxis) {
    TurnTo(who, AngleToPoint2D(who, FlatPosition(target)), faceAxis);
}

void ExtensionMethods::LookAtDirection2D(engine::Transform& who, engine::Vec2 direction) {
    LookAtDirection2D(who, direction, AxisType::X_Red);
}

void ExtensionMethods::LookAtDirection2D(engine::Transform& who, engine::Vec2 direction, AxisType faceAxis) {
    TurnTo(who, AngleOf(direction), faceAxis);
}

float ExtensionMethods::AngleToPoint2D(const engine::Transform& who, engine::Vec2 targetPoint) {
    // Target minus own position, in that order: from (1, 1) to (1, 3) the direction is (0, 2), so
    // 90. Swapped, it would point away.
    return AngleOf(targetPoint - FlatPosition(who));
}

float ExtensionMethods::AngleToDirection2D(const engine::Transform& /*who*/, engine::Vec2 direction) {
    // A direction is already relative, so the transform's position plays no part.
    return AngleOf(direction);
}

bool ExtensionMethods::OppositeSign(float a, float b) {
    // Zero has no sign, so 0 and -3 give false. Comparing each value, not the product, keeps tiny
    // values from underflowing to zero.
    return (a > 0 && b < 0) || (a < 0 && b > 0);
}

}  // namespace game
