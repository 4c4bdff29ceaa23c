/*
 * Checks the 2D vector helpers against small values worked out by hand, first the basic
 * operations, then the two that build on such steps. The expected values fix the exact
 * conventions: which way a perpendicular turns, which argument is normalised and what a zero
 * vector gives.
 */
#include <gtest/gtest.h>

#include "game/util/Vector2Intersection.h"

using engine::Vec2;
using game::Vector2Intersection;

namespace {
void ExpectVec(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}
}  // namespace

TEST(Vector2Intersection, VectorPrimitives) {
    ExpectVec(Vector2Intersection::VectorFromPosFirstToPosSecond({1, 2}, {4, -2}), {3, -4});
    // A quarter turn counter-clockwise: (x, y) becomes (-y, x).
    ExpectVec(Vector2Intersection::PerpendicularVector({1, 0}), {0, 1});
    ExpectVec(Vector2Intersection::PerpendicularVector({2, 3}), {-3, 2});
    ExpectVec(Vector2Intersection::Normalize({3, -4}), {0.6f, -0.8f});
    // A zero vector has no direction and must come back as zero, not as the result of dividing by
    // zero.
    ExpectVec(Vector2Intersection::Normalize({0, 0}), {0, 0});
    EXPECT_FLOAT_EQ(Vector2Intersection::VectorMagnitude({3, -4}), 5);
    EXPECT_FLOAT_EQ(Vector2Intersection::Dot({1, 2}, {3, -4}), -5);
    EXPECT_FLOAT_EQ(Vector2Intersection::RatioBetweenTwoPerps(3, -4), -0.75f);
}

TEST(Vector2Intersection, PerpDotNormalisesOnlyItsFirstArgument) {
    // (2, 0) normalises to (1, 0), whose perpendicular (0, 1) dotted with (0, 3) gives 3. Without
    // normalising it would be 6, and with both normalised 1.
    EXPECT_FLOAT_EQ(Vector2Intersection::PerpDot({2, 0}, {0, 3}), 3);
    EXPECT_FLOAT_EQ(Vector2Intersection::PerpDot({0, 5}, {3, 0}), -3);
    EXPECT_FLOAT_EQ(Vector2Intersection::PerpDot({4, 4}, {4, 4}), 0);
    EXPECT_FLOAT_EQ(Vector2Intersection::PerpDot({0, 0}, {4, 4}), 0);
}

TEST(Vector2Intersection, IntersectionPointIsTheFirstDirectionScaled) {
    struct Case {
        const char* what;
        Vec2 tailOne, one, tailTwo, two, expected;
    };
    // The last two cases have no single crossing and must give the zero vector.
    const Case cases[] = {
        // |tail two - tail one| = |one|: the crossing (2, 0) is tail one + 1 * one
        {"equal lengths", {0, 0}, {2, 0}, {0, 2}, {1, -1}, {2, 0}},
        // the crossing is (4, 0), t = 2, but the normalised offset gives r = 1
        {"longer offset", {0, 0}, {2, 0}, {0, 4}, {1, -1}, {2, 0}},
        // the first tail is not added to the result
        {"shifted tails", {5, 5}, {2, 0}, {5, 7}, {1, -1}, {2, 0}},
        {"parallel lines", {0, 0}, {1, 1}, {0, 3}, {2, 2}, {0, 0}},
        {"no direction", {0, 0}, {0, 0}, {0, 3}, {1, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectVec(Vector2Intersection::IntersectionPoint(c.tailOne, c.one, c.tailTwo, c.two), c.expected);
    }
}
