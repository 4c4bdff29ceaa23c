/*
 * Checks the helpers that turn a transform in the XY plane, measure the angle to a direction or a
 * point, and compare two signs, and also the two-pi constant. Fixture puts `who` under a shifted
 * and turned parent, so a helper that mixed up local and world values would give a wrong result.
 * The facing tests set a rotation or a target, call a helper and then compare mostly the resulting
 * world axes, within a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Scene.h"
#include "game/util/ExtensionMethods.h"
#include "game/util/MathM.h"

using engine::Vec2;
using engine::Vec3;
using game::ExtensionMethods;
using AxisType = game::ExtensionMethods::AxisType;

namespace {

void ExpectVec(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// Gives the unit vector at this angle from the X axis, counted towards Y: 135 degrees is about
// (-0.707, 0.707, 0).
Vec3 AlongAngle(float degrees) {
    const float a = glm::radians(degrees);
    return {std::cos(a), std::sin(a), 0};
}

// `who` sits under a turned, shifted parent so that local and world values differ.
struct Fixture {
    engine::Scene scene;
    engine::GameObject& parent = scene.CreateObject("parent");
    engine::GameObject& who = scene.CreateObject("who", &parent);
    engine::GameObject& target = scene.CreateObject("target");

    Fixture() {
        // The parent is placed before the child. SetPosition works in world space, so moving the
        // parent later would carry `who` away from (1, 1, 4), which the tests count on.
        parent.transform().SetPosition({5, -2, 1});
        parent.transform().SetEulerAngles({10, 30, 50});
        who.transform().SetPosition({1, 1, 4});
    }
};

}  // namespace

TEST(ExtensionMethods, EveryLookAt2DFormTurnsTheLocalXAxisToTheTargetInWorldSpace) {
    Fixture f;
    f.target.transform().SetPosition({0, 2, -7});  // dx = -1, dy = 1: 135 degrees; z plays no part
    // All the forms describe one direction: the point (0, 2) seen from (1, 1) is (-1, 1), and (-3,
    // 3) points the same way, as length does not matter. The z of 99 must be ignored.
    const std::function<void(engine::Transform&)> forms[] = {
        [&](engine::Transform& who) { ExtensionMethods::LookAt2D(who, f.target.transform()); },
        [&](engine::Transform& who) { ExtensionMethods::LookAt2D(who, f.target); },
        [&](engine::Transform& who) { ExtensionMethods::LookAt2D(who, Vec3(0, 2, 99)); },
        [&](engine::Transform& who) { ExtensionMethods::LookAt2D(who, Vec2(0, 2)); },
        [&](engine::Transform& who) {
            ExtensionMethods::LookAt2D(who, f.target.transform(), AxisType::X_Red);
        },
        [&](engine::Transform& who) { ExtensionMethods::LookAtDirection2D(who, Vec2(-3, 3)); },
    };
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        SCOPED_TRACE(i);
        // Tilts `who` again before each form, so no form can pass on the result of the one before
        // it.
        f.who.transform().SetEulerAngles({20, 40, 60});
        forms[i](f.who.transform());
        ExpectVec(f.who.transform().right(), AlongAngle(135));
        // With forward back on the world axis, the tilt about X and Y is gone and just the turn
        // about Z remains.
        ExpectVec(f.who.transform().forward(), engine::kForward);
        ExpectVec(f.who.transform().position(), {1, 1, 4});
    }
}

TEST(ExtensionMethods, FacingWithYTurnsNinetyDegreesLessAndWithZDoesNothing) {
    Fixture f;
    f.target.transform().SetPosition({1, 5, 0});  // straight above
    ExtensionMethods::LookAt2D(f.who.transform(), f.target.transform());
    EXPECT_NEAR(f.who.transform().eulerAngles().z, 90, 1e-4f);

    // The target is at 90 degrees, and 90 - 90 = 0 leaves the object unturned, with its Y axis
    // pointing at the target. The direction (-1, 0) below is at 180 degrees, so the turn is 90.
    ExtensionMethods::LookAt2D(f.who.transform(), f.target.transform(), AxisType::Y_Green);
    ExpectVec(f.who.transform().up(), engine::kUp);
    ExpectVec(f.who.transform().right(), engine::kRight);

    ExtensionMethods::LookAtDirection2D(f.who.transform(), Vec2(-1, 0), AxisType::Y_Green);
    ExpectVec(f.who.transform().up(), -engine::kRight);

    f.who.transform().SetEulerAngles({20, 40, 60});
    const engine::Quat before = f.who.transform().rotation();
    ExtensionMethods::LookAt2D(f.who.transform(), f.target.transform(), AxisType::Z_Blue);
    ExtensionMethods::LookAtDirection2D(f.who.transform(), Vec2(0, 1), AxisType::Z_Blue);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(f.who.transform().rotation(), before)), 1, 1e-6f);
}

TEST(ExtensionMethods, AnglesLieInMinus180Exclusive180Inclusive) {
    Fixture f;
    struct Case {
        Vec2 direction;
        float degrees;
    };
    // The entry with y = -0.0f matters because a plain atan2 gives -180 degrees there, while the
    // range includes 180 and leaves out -180.
    const Case cases[] = {
        {{1, 0}, 0},        {{1, 1}, 45},   {{0, 1}, 90},     {{-1, 0}, 180},
        {{-1, -0.0f}, 180}, {{0, -1}, -90}, {{-1, -1}, -135},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y);
        EXPECT_FLOAT_EQ(ExtensionMethods::AngleToDirection2D(f.who.transform(), c.direction), c.degrees);
        // Adding the direction to the position of `who` gives a point at the same angle, so one
        // table serves both helpers.
        const Vec2 point = Vec2(1, 1) + c.direction;  // `who` is at world (1, 1)
        EXPECT_NEAR(ExtensionMethods::AngleToPoint2D(f.who.transform(), point), c.degrees, 1e-4f);
    }
}

TEST(ExtensionMethods, OppositeSignNeedsOneAboveAndOneBelowZero) {
    struct Case {
        float a, b;
        bool opposite;
    };
    // Zero has no sign here, so a pair that contains it is not opposite. -0.0f has its sign bit
    // set but is not below zero, so a test of the sign bits would get the last case wrong.
    const Case cases[] = {{2, -3, true},  {-0.5f, 1, true}, {2, 3, false}, {-2, -3, false},
                          {0, -3, false}, {3, 0, false},    {0, 0, false}, {-0.0f, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(ExtensionMethods::OppositeSign(c.a, c.b), c.opposite);
    }
}

TEST(MathM, Pi2IsTwoPiAsAFloat) {
    // Compared exactly: the constant has to be the float that two pi rounds to, not just a value
    // near it.
    EXPECT_EQ(game::MathM::Pi2, 6.2831855f);
    EXPECT_EQ(game::MathM::Pi2, static_cast<float>(2 * 3.14159265358979323846));
}
