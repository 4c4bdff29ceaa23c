/*
 * Checks rigid bodies against a real physics world, using the Rig fixture. The tests make boxes,
 * set up their bodies and colliders, advance the scene and compare velocity, position or recorded
 * contacts with values worked out by hand. Most advance through Rig::Steps, where one frame is one
 * fixed step of 0.02 s, so 50 steps are one second; the time scale test drives Scene::Frame
 * itself. Some tests step once before acting, so that the body is already in the world when it is
 * changed.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Mode = RigidBody::ForceMode;
using Freeze = RigidBody::Freeze;

// Compares each axis separately, so a failure shows which component is off.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Gravity off, one step to enter the world, the push, one more step for Force to act.
TEST(PhysicsBody, ForceModesChangeVelocityByMassOrNot) {
    struct Case {
        const char* what;
        float mass;
        Mode mode;
        Vec3 push;
        Vec3 expected;  // change of velocity after the step that follows
    };
    // Velocity change ignores mass, an impulse is divided by it (8 / 4 = 2), and a force is also
    // multiplied by the step: 10 / 2 * 0.02 = 0.1.
    const Case cases[] = {
        {"velocity change, light", 0.5f, Mode::VelocityChange, {0, 1, 20}, {0, 1, 20}},
        {"velocity change, heavy", 50, Mode::VelocityChange, {0, 1, 20}, {0, 1, 20}},
        {"impulse", 4, Mode::Impulse, {0, 8, 0}, {0, 2, 0}},
        {"force over one 0.02 s step", 2, Mode::Force, {10, 0, 0}, {0.1f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig t;
        GameObject& box = t.Make("box", {0, 0, 0}, Kind::Dynamic);
        RigidBody& body = t.Body(box);
        body.SetUseGravity(false);
        body.SetMass(c.mass);
        // A non-zero start shows that a push adds to the velocity instead of replacing it; the
        // start is subtracted again in the check.
        body.SetVelocity({1, 0, 0});
        t.Steps(1);
        body.AddForce(c.push, c.mode);
        t.Steps(1);
        ExpectVec(body.velocity() - Vec3(1, 0, 0), c.expected, 1e-4f);
    }
}

TEST(PhysicsBody, AngularVelocityChangeIgnoresMassAndFollowsTheEngineRotationSense) {
    for (float mass : {0.2f, 30.0f}) {
        SCOPED_TRACE(mass);
        Rig t;
        GameObject& box = t.Make("box", {0, 0, 0}, Kind::Dynamic);
        t.Body(box).SetUseGravity(false);
        t.Body(box).SetMass(mass);
        // Damping would slow the spin during the 50 steps and spoil both the final speed and the
        // quarter turn.
        t.Body(box).SetDamping(0, 0);
        t.Steps(1);
        t.Body(box).AddTorque({0, glm::radians(90.0f), 0}, Mode::VelocityChange);
        t.Steps(50);  // one second at 90 degrees per second
        ExpectVec(t.Body(box).angularVelocity(), {0, glm::radians(90.0f), 0}, 1e-4f);
        ExpectVec(box.transform().forward(), kRight, 1e-3f);  // +y turned +z toward +x
    }
}

TEST(PhysicsBody, FastSmallBoxIsStoppedNotTunnelled) {
    struct Case {
        const char* what;
        Vec3 barrierAt, barrierSize, start, velocity, center;
        bool gravity;
        // Tells from the box's final position whether it is still on the side it came from.
        std::function<bool(Vec3)> onNearSide;
        // Last and defaulted, so that only the kinematic case has to name it.
        Kind barrier = Kind::Static;
    };
    // The wall is centred at z = 3 and 1 thick, so its near face is at 2.5.
    const auto beforeWall = [](Vec3 p) { return p.z < 2.5f; };
    const auto aboveFloor = [](Vec3 p) { return p.y > 0.0f; };
    // At 25 units per second a box travels 0.5 in a step, more than the 0.1 floor and the 0.2 box
    // together, so checking only the end positions of steps could miss the floor. The wall is
    // thick enough for a step to end inside it instead. In the case with a centre of 0.1, half the
    // box's height, the object's origin lies at the box's base.
    const Case cases[] = {
        {"1-unit wall", {0, 0, 3}, {4, 4, 1}, {0, 0, 0}, {0, 0, 25}, Vec3(0), false, beforeWall},
        {"thin floor", {0, 0, 0}, {4, 0.1f, 4}, {0, 3, 0}, {0, -25, 0}, Vec3(0), true, aboveFloor},
        {"thin floor, box standing on its base", {0, 0, 0}, {4, 0.1f, 4}, {0, 3, 0}, {0, -25, 0}, {0, 0.1f, 0},
         true, aboveFloor},
        {"thin kinematic floor", {0, 0, 0}, {4, 0.1f, 4}, {0, 3, 0}, {0, -25, 0}, Vec3(0), true, aboveFloor,
         Kind::Kinematic},
    };
    // Whether a step happens to end inside the barrier depends on where the box starts: try
    // several starts a fifth of a step's travel apart.
    for (const Case& c : cases) {
        for (int start = 0; start < 5; ++start) {
            SCOPED_TRACE(testing::Message() << c.what << ", start " << start);
            Rig t;
            GameObject& barrier = t.Make("barrier", c.barrierAt, c.barrier, false, c.barrierSize);
            // Moves the start back against the direction of travel by 0 to 0.4. For a floor case
            // the last start is at y = 3.4 instead of 3.
            const Vec3 back = -glm::normalize(c.velocity) * (0.1f * static_cast<float>(start));
            GameObject& box = t.Make("box", c.start + back, Kind::Dynamic, false, Vec3(0.2f));
            t.Box(box).SetCenter(c.center);
            t.Body(box).SetUseGravity(c.gravity);
            t.Body(box).SetVelocity(c.velocity);
            // One second would carry an unstopped box at least 25 units, far beyond the barrier.
            t.Steps(50);
            EXPECT_TRUE(c.onNearSide(box.transform().position()));
            // Exactly one touch on each side: none would mean the hit went unreported, two that
            // the contact was lost and made again.
            EXPECT_EQ(t.Rec(box).touches.size(), 1u);
            EXPECT_EQ(t.Rec(barrier).touches.size(), 1u);
        }
    }
}

// One second of real time in 60 frames; physics steps stay 0.02 s of game time whatever the scale.
TEST(PhysicsBody, TimeScaleSetsHowManyStepsRunNotHowLongTheyAre) {
    struct Case {
        float timeScale;
        int steps;
    };
    // One second of frames at scale 0.1 is 0.1 s of game time, hence 0.1 / 0.02 = 5 steps; at
    // scale 0 no step runs.
    for (const Case& c : {Case{1, 50}, Case{0.1f, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.timeScale);
        Rig t;
        GameObject& box = t.Make("box", {0, 10, 0}, Kind::Dynamic);
        t.scene.time.timeScale = c.timeScale;
        for (int i = 0; i < 60; ++i) t.scene.Frame(1.0f / 60.0f);
        EXPECT_EQ(t.world.stepCount(), static_cast<std::uint64_t>(c.steps));
        // Nothing lies below the box, so each step adds 9.81 * 0.02 downward, the first one
        // included: 50 steps give -9.81 and 5 give -0.981.
        EXPECT_NEAR(t.Body(box).velocity().y, -9.81f * 0.02f * c.steps, 1e-3f);
    }
}

// Where a box comes to rest on the ground tells whether size, scale, centre and child offsets
// all reached the Bullet shape.
TEST(PhysicsBody, ColliderGeometryFollowsScaleCentreAndChildren) {
    struct Case {
        const char* what;
        std::function<void(Rig&, GameObject& body)> shape;
        float restingY;  // of the body's object
    };
    // The ground's top is at y = 0, so the resting height is the distance from the object down to
    // its lowest collider face. A centre at -1 with half height 0.5 gives 1.5; with y scaled by
    // 0.5 both shrink, giving 0.5 + 0.25 = 0.75. The leg at -2 gives 2 + 0.5 = 2.5.
    const Case cases[] = {
        {"scaled object", [](Rig&, GameObject& b) { b.transform().SetLocalScale(Vec3(2)); }, 1.0f},
        {"centre below the object", [](Rig& t, GameObject& b) { t.Box(b).SetCenter({0, -1, 0}); }, 1.5f},
        {"centre scaled with the object",
         [](Rig& t, GameObject& b) {
             t.Box(b).SetCenter({0, -1, 0});
             b.transform().SetLocalScale({1, 0.5f, 1});
         },
         0.75f},
        {"solid child collider hanging under the body",
         [](Rig& t, GameObject& b) {
             GameObject& leg = t.scene.CreateObject("leg", &b);
             leg.transform().SetLocalPosition({0, -2, 0});
             leg.AddComponent<BoxCollider>();
         },
         2.5f},
        {"centre moved after entering the world",
         [](Rig& t, GameObject& b) {
             // The step puts the body into the world first, so the change after it has to reach a
             // shape already in use.
             t.Steps(1);
             t.Box(b).SetCenter({0, -1, 0});
         },
         1.5f},
        {"size changed after entering the world",
         [](Rig& t, GameObject& b) {
             t.Steps(1);
             t.Box(b).SetSize({1, 3, 1});
         },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig t;
        t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {20, 1, 20});
        GameObject& body = t.Make("body", {0, 4, 0}, Kind::Dynamic);
        // Without free rotation the body cannot tip over, which would change the height it rests
        // at.
        t.Body(body).SetConstraints(Freeze::Rotation);
        c.shape(t, body);
        t.Steps(200);
        EXPECT_NEAR(body.transform().position().y, c.restingY, 0.03f);
    }
}

TEST(PhysicsBody, FrozenAxesDoNotMove) {
    Rig t;
    t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {40, 1, 40});
    GameObject& box = t.Make("box", {0, 0.5f, 0}, Kind::Dynamic);
    t.Body(box).SetConstraints(Freeze::PositionX | Freeze::Rotation);
    // Velocity and spin are also given along the frozen axes, so the constraints have something to
    // hold back.
    t.Body(box).SetVelocity({5, 0, 5});
    t.Body(box).AddTorque({3, 3, 3}, Mode::VelocityChange);
    t.Steps(25);
    EXPECT_NEAR(box.transform().position().x, 0, 1e-5f);
    // Only a lower bound, since friction with the ground may slow the slide; without it the box
    // would reach 2.5.
    EXPECT_GT(box.transform().position().z, 0.5f);
    // A quaternion with w of 1 or -1 is no rotation at all, hence the absolute value.
    EXPECT_NEAR(glm::abs(box.transform().rotation().w), 1, 1e-5f);
}

TEST(PhysicsBody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Rig t;
    GameObject& pusher = t.Make("pusher", {0, 0, -2}, Kind::Kinematic);
    GameObject& box = t.Make("box", {0, 0, 0}, Kind::Dynamic);
    t.Body(box).SetUseGravity(false);
    for (int i = 0; i < 25; ++i) {
        pusher.transform().Translate({0, 0, 0.1f});  // 5 units per second
        t.Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().z, 0.5f, 1e-4f);
    // No velocity was ever set on the pusher; it comes from the transform's movement, 0.1 / 0.02 =
    // 5.
    EXPECT_NEAR(t.Body(pusher).velocity().z, 5, 1e-3f);
    // The pusher ends at 0.5 and the two half sizes add 1, so the box must be near 1.5 or beyond;
    // 1.4 leaves a little slack.
    EXPECT_GT(box.transform().position().z, 1.4f);
    EXPECT_EQ(t.Rec(box).touches, std::vector<std::string>{"pusher"});
}

TEST(PhysicsBody, BodyOutOfTheWorldKeepsItsVelocityForItsReturn) {
    Rig t;
    GameObject& box = t.Make("box", {0, 0, 0}, Kind::Dynamic);
    t.Body(box).SetUseGravity(false);
    t.Steps(1);
    t.Body(box).SetVelocity({0, 0, 3});
    // Leaves the world before any step can apply the velocity just set, so the box must stay at z
    // = 0.
    box.SetActive(false);
    t.Steps(10);
    EXPECT_NEAR(box.transform().position().z, 0, 1e-6f);
    // A push given while the body is out must count too: 3 + 1 = 4 on its return.
    t.Body(box).AddForce({0, 0, 1}, Mode::VelocityChange);
    box.SetActive(true);
    t.Steps(10);
    EXPECT_NEAR(t.Body(box).velocity().z, 4, 1e-4f);
    // Ten steps at the combined speed: 4 * 10 * 0.02 = 0.8, with nothing added for the time spent
    // inactive.
    EXPECT_NEAR(box.transform().position().z, 0.8f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
