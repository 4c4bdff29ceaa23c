// 2D vector primitives and the crossing of two lines, each line given by a tail point and a
// direction. Stateless: every operation is static.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Vector2Intersection final : public engine::Component {
public:
    // second - first.
    static engine::Vec2 VectorFromPosFirstToPosSecond(engine::Vec2 first, engine::Vec2 second);
    // 2D cross product of the unit vector of `first` with `second`; 0 when `first` has no length.
    static float PerpDot(engine::Vec2 first, engine::Vec2 second);
    // first / second (IEEE rules when second is 0).
    static float RatioBetweenTwoPerps(float first, float second);
    // The vector turned by +90 degrees: (-y, x).
    static engine::Vec2 PerpendicularVector(engine::Vec2 originalVector);
    // The unit vector; (0, 0) for a vector of no length.
    static engine::Vec2 Normalize(engine::Vec2 originalVector);
    static float Dot(engine::Vec2 first, engine::Vec2 second);
    static float VectorMagnitude(engine::Vec2 originalVector);

    // `one` scaled by r = PerpDot(tailPositionTwo - tailPositionOne, two) / PerpDot(one, two).
    // The tail of the first line is not added, and because PerpDot normalises its first
    // argument r is the parameter t of the crossing tailPositionOne + t * one only when
    // |tailPositionTwo - tailPositionOne| = |one|. Parallel lines (or a direction of no
    // length) give (0, 0).
    static engine::Vec2 IntersectionPoint(engine::Vec2 tailPositionOne, engine::Vec2 one,
                                          engine::Vec2 tailPositionTwo, engine::Vec2 two);
};

}  // namespace game
