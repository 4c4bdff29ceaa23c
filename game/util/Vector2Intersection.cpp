/*
 * Small 2D vector operations that build on one another up to the crossing of two lines.
 * IntersectionPoint compares two PerpDot results and scales the first direction by their ratio.
 * PerpDot in turn relies on Normalize, so a first argument of no length yields 0 instead of a
 * division by zero.
 */
#include "game/util/Vector2Intersection.h"

#include <cmath>

namespace game {

engine::Vec2 Vector2Intersection::VectorFromPosFirstToPosSecond(engine::Vec2 first, engine::Vec2 second) {
    return second - first;
}

float Vector2Intersection::PerpDot(engine::Vec2 first, engine::Vec2 second) {
    const engine::Vec2 unit = Normalize(first);
    // For first (2, 0) and second (3, 4) the unit is (1, 0) and the result 4: how far second
    // reaches to the left of first.
    return second.y * unit.x - second.x * unit.y;
}

float Vector2Intersection::RatioBetweenTwoPerps(float first, float second) {
    return first / second;
}

engine::Vec2 Vector2Intersection::PerpendicularVector(engine::Vec2 originalVector) {
    return {-originalVector.y, originalVector.x};
}

engine::Vec2 Vector2Intersection::Normalize(engine::Vec2 originalVector) {
    const float length = VectorMagnitude(originalVector);
    return length > 0 ? originalVector / length : engine::Vec2(0);
}

float Vector2Intersection::Dot(engine::Vec2 first, engine::Vec2 second) {
    return first.x * second.x + first.y * second.y;
}

float Vector2Intersection::VectorMagnitude(engine::Vec2 originalVector) {
    return std::sqrt(originalVector.x * originalVector.x + originalVector.y * originalVector.y);
}

engine::Vec2 Vector2Intersection::IntersectionPoint(engine::Vec2 tailPositionOne, engine::Vec2 one,
                                                    engine::Vec2 tailPositionTwo, engine::Vec2 two) {
    const float across = PerpDot(one, two);
    // This value is the divisor of the ratio below, so parallel directions have to leave here.
    if (across == 0) return engine::Vec2(0);
    const engine::Vec2 w = VectorFromPosFirstToPosSecond(tailPositionOne, tailPositionTwo);
    return one * RatioBetweenTwoPerps(PerpDot(w, two), across);
}

}  // namespace game
