/*
 * Pins down the conventions of rotations and transforms: axis directions, Euler order, angle
 * ranges and parenting. The first tests work on plain quaternions and angles; the later ones build
 * small scenes and compare local with world values. Code that stores angles or poses relies on
 * these exact results, so a changed sign or order shows up here first.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transform, AxisRulesOfTheLeftHandedWorld) {
    ExpectVec(QuatFromEuler({0, 90, 0}) * kForward, kRight);   // +y turns +z toward +x
    ExpectVec(QuatFromEuler({0, 0, 90}) * kUp, -kRight);       // +z turns +y toward -x
    ExpectVec(QuatFromEuler({90, 0, 0}) * kUp, kForward);      // +x turns +y toward +z
}

TEST(Transform, EulerComposesZThenXThenY) {
    const Quat q = QuatFromEuler({30, 40, 50});
    // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y.
    const Quat expected = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
    // q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(glm::abs(glm::dot(q, expected)), 1.0f, 1e-6f);
}

TEST(Transform, EulerRoundTripsNormalisedTo0To360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}}, {{0, 370, 0}, {0, 10, 0}},
        {{89.5f, 45, 0}, {89.5f, 45, 0}}, {{0, 0, 0}, {0, 0, 0}},             {{-89, 180, 10}, {271, 180, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        // Angles come back in 0 to 360, so -10 reads as 350 and a pitch of -89 as 271.
        ExpectVec(EulerFromQuat(QuatFromEuler(c.in)), c.out, 2e-3f);
    }
    // Gimbal lock included: the yaw read alone is the very number the three angles give.
    for (const Vec3 in : {Vec3(10, 20, 30), Vec3(-89, 180, 10), Vec3(90, 30, 20), Vec3(-90, 200, 40)}) {
        const Quat q = QuatFromEuler(in);
        // At a pitch of 90 or -90, yaw and roll turn about the same axis and many pairs fit. So
        // the two functions are compared with each other, exactly, and not with the input.
        EXPECT_EQ(YawFromQuat(q), EulerFromQuat(q).y) << in.x << "," << in.y << "," << in.z;
    }
}

TEST(Transform, NormalizeAngleWrapsIntoOneTurn) {
    const struct {
        float in, out;
    } cases[] = {
        {0, 0},       {359.5f, 359.5f}, {360, 0},    {725, 5},  {-90, 270},
        {-360, 0},    {-725, 355},      {-1e-6f, 0},  // the last would round to 360 plainly
    };
    // Compared exactly. Floats near 360 lie about 0.00003 apart, so -0.000001 + 360 rounds to 360
    // itself, which is outside the range; 0 is expected instead.
    for (const auto& c : cases) EXPECT_EQ(NormalizeAngle(c.in), c.out) << c.in;
}

// Near 90 degrees the sine is almost flat: one float step below 1 is already about 0.02 degrees of
// pitch. An arcsine of a float sine would be too coarse for this tolerance.
TEST(Transform, EulerNearNinetyDegreesKeepsPrecision) {
    const Vec3 back = EulerFromQuat(QuatFromEuler({89.99f, 30, 0}));
    EXPECT_NEAR(back.x, 89.99f, 0.01f);
    EXPECT_NEAR(back.y, 30, 0.05f);
}

TEST(Transform, ReparentKeepingOrNotKeepingTheWorldPose) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject& kept = scene.CreateObject("kept");
    kept.transform().SetPosition({10, 0, 5});
    kept.SetParent(&parent, true);
    ExpectVec(kept.transform().position(), {10, 0, 5});
    // The world offset is 5 along +z, which is -5 on the parent's x axis, and the parent's scale
    // of 2 halves it.
    ExpectVec(kept.transform().localPosition(), {-2.5f, 0, 0});  // +x of the parent is world -z
    ExpectVec(kept.transform().lossyScale(), {1, 1, 1});

    GameObject& moved = scene.CreateObject("moved");
    moved.transform().SetPosition({0, 0, 1});
    moved.SetParent(&parent, false);
    ExpectVec(moved.transform().localPosition(), {0, 0, 1});
    // The local (0, 0, 1) is doubled by the scale, turned toward +x by the yaw and added to the
    // parent's 10.
    ExpectVec(moved.transform().position(), {12, 0, 0});

    parent.transform().SetPosition({0, 0, 0});
    // The local pose stays fixed when the parent moves, so the child keeps its offset of 5 along
    // z.
    ExpectVec(kept.transform().position(), {0, 0, 5});
}

TEST(Transform, RotateAboutLocalOrWorldAxis) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.transform().SetEulerAngles({0, 90, 0});
    GameObject& local = scene.CreateObject("local");
    local.transform().SetEulerAngles({0, 90, 0});

    o.transform().Rotate(kRight, 90, Space::World);    // tips the object's forward (world +x)... unchanged
    local.transform().Rotate(kRight, 90, Space::Self); // about its own x, which is world -z
    ExpectVec(o.transform().forward(), kRight);
    // Turning about its own x takes the object's +z to its -y, and a yaw leaves the y axis
    // upright, so it ends up looking straight down.
    ExpectVec(local.transform().forward(), -kUp);
}

TEST(Transform, WorldStampMovesWhenAnAncestorMoves) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    const auto before = child.transform().worldStamp();
    (void)child.transform().position();
    // Only the parent is touched. The child's stamp must change all the same, and its position,
    // already read once, must come out new.
    parent.transform().SetLocalPosition({1, 2, 3});
    EXPECT_NE(child.transform().worldStamp(), before);
    ExpectVec(child.transform().position(), {1, 2, 3});
}
