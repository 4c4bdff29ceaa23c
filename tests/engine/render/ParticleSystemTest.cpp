/*
 * Drives particle systems through scene frames, or directly with Emit and Simulate, and checks
 * particle counts, motion and play state. Scene frames bring in time scale, bursts, emission rates
 * and the viewer check, while the direct calls isolate what a particle does at a given age.
 * Settings made before Emit are fixed into the particles born then; StateOf works out position,
 * velocity and rotation at a particle's present age. Tests that count particles mostly rely on the
 * long lifetime and zero rate set by the shared helper.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs whole frames, rounded to the nearest. The added 0.5 keeps a quotient such as 23.9999 for
// 0.4 seconds from being cut to 23 frames instead of 24.
void RunFor(Scene& scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) scene.Frame(kFrame);
}

// Long-lived particles and no steady emission unless a test asks for it, so counts show bursts.
ParticleSystem& AddSystem(Scene& scene, const char* name, GameObject* parent = nullptr) {
    auto& ps = scene.CreateObject(name, parent).AddComponent<ParticleSystem>();
    ps.main.startLifetime = 100;
    // Longer than the game time of any test that keeps it, so those tests stay within a single
    // cycle.
    ps.main.duration = 10;
    ps.emission.rateOverTime = 0;
    return ps;
}

}  // namespace

TEST(ParticleSystem, BurstsFireAtTheirTimesAndRepeatTheirCycles) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Sparks");
    // A burst is its time, count, cycles and interval. The second one gives 10 particles at 0.5,
    // 0.75 and 1.0 seconds, so the total goes from 30 to 40 and ends at 60.
    ps.emission.bursts = {{0, 30, 1, 0}, {0.5f, 10, 3, 0.25f}};
    scene.Frame(kFrame);
    EXPECT_EQ(ps.particleCount(), 30) << "a burst at time 0 fires on the first frame";
    RunFor(scene, 0.4f);
    EXPECT_EQ(ps.particleCount(), 30);
    // With the opening frame, 1 + 24 + 6 = 31 frames have run, about 0.517 seconds, so the burst
    // at 0.5 is due.
    RunFor(scene, 0.1f);
    EXPECT_EQ(ps.particleCount(), 40);
    RunFor(scene, 1.0f);
    EXPECT_EQ(ps.particleCount(), 60) << "three cycles of ten, a quarter second apart";
}

TEST(ParticleSystem, RateOverTimeScalesWithItsMultiplier) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Smoke");
    ps.emission.rateOverTime = 10;
    ps.emission.rateOverTimeMultiplier = 3;
    RunFor(scene, 2);
    // 10 a second times 3 over 2 seconds is 60, give or take one at the edge of a frame. A
    // multiplier of 0 then stops new particles, and the long lifetime keeps the old ones counted.
    EXPECT_NEAR(ps.particleCount(), 60, 1);
    ps.emission.rateOverTimeMultiplier = 0;
    RunFor(scene, 1);
    EXPECT_NEAR(ps.particleCount(), 60, 1);
}

TEST(ParticleSystem, SimulatesInScaledTime) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Dust");
    ps.main.startLifetime = 1;
    ps.emission.bursts = {{0, 20, 1, 0}};
    scene.Frame(kFrame);
    ASSERT_EQ(ps.particleCount(), 20);
    scene.time.timeScale = 0;
    RunFor(scene, 5);
    EXPECT_EQ(ps.particleCount(), 20) << "a paused game freezes the particles";
    // Five real seconds at 0.1 age the particles by 0.5, still under their lifetime of 1. The last
    // 0.6 seconds at full speed bring them to about 1.1, past it.
    scene.time.timeScale = 0.1f;
    RunFor(scene, 5);
    EXPECT_EQ(ps.particleCount(), 20) << "half a second of game time in slow motion";
    scene.time.timeScale = 1;
    RunFor(scene, 0.6f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, PlayAndStopReachChildSystems) {
    Scene scene;
    ParticleSystem& root = AddSystem(scene, "Confetti");
    // The child hangs under the root's object in the scene, which is how Play and Stop on the root
    // find it.
    ParticleSystem& child = AddSystem(scene, "Streamers", &root.gameObject());
    for (ParticleSystem* ps : {&root, &child}) {
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 0.5f;
        ps->emission.rateOverTime = 100;
    }
    RunFor(scene, 0.5f);
    EXPECT_EQ(root.particleCount() + child.particleCount(), 0) << "nothing before Play";

    root.Play();
    RunFor(scene, 0.3f);
    EXPECT_TRUE(child.isPlaying());
    // 100 a second for 0.3 seconds is about 30 births, and none has reached the 0.5 second
    // lifetime yet, so 20 leaves room for frame rounding.
    EXPECT_GT(child.particleCount(), 20);

    root.Stop();
    EXPECT_FALSE(child.isEmitting());
    const int left = child.particleCount();
    scene.Frame(kFrame);
    // The count may fall in this frame as old particles expire, so the check is for no growth, not
    // for equality.
    EXPECT_LE(child.particleCount(), left) << "stopped systems emit no more";
    RunFor(scene, 0.6f);
    EXPECT_EQ(root.particleCount() + child.particleCount(), 0) << "the last particles live out their lives";

    root.Play(false);
    RunFor(scene, 0.1f);
    EXPECT_GT(root.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 0) << "Play(false) leaves the children alone";
    root.Stop(true, true);
    EXPECT_EQ(root.particleCount(), 0) << "stopping with clear removes the living particles";
}

TEST(ParticleSystem, OneShotEndsAndCapsAtMaxParticles) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Pop");
    ps.main.looping = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 0.25f;
    ps.main.maxParticles = 50;
    ps.emission.bursts = {{0, 80, 1, 0}};
    scene.Frame(kFrame);
    EXPECT_EQ(ps.particleCount(), 50);
    // The particles are gone after about 0.25 seconds but the cycle lasts 0.5, so the run has to
    // outlast both before the system counts as finished.
    RunFor(scene, 0.6f);
    EXPECT_FALSE(ps.isPlaying()) << "done once its one cycle is over and its particles are gone";
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, StartSettingsApplyToNewParticlesOnly) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Gate");
    ps.main.startColor = {1, 0, 0, 1};
    ps.Emit(3);
    ps.main.startColor = {0, 0, 1, 1};
    ps.Emit(2);
    int red = 0, blue = 0;
    // Red particles have r = 1 and blue ones r = 0, so the red channel alone tells which start
    // colour a particle was born with.
    for (const auto& p : ps.alive()) (p.color.r == 1 ? red : blue) += 1;
    EXPECT_EQ(red, 3);
    EXPECT_EQ(blue, 2);
}

TEST(ParticleSystem, ParticlesTurnAtTheRateTheyWereBornWith) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Confetti");
    ps.main.angularVelocity = 90;
    ps.Emit(3);
    ps.main.angularVelocity = 0;
    ps.Emit(2);
    ps.Simulate(0.5f);
    int turned = 0, still = 0;
    for (const auto& p : ps.alive()) {
        // 90 degrees a second for 0.5 seconds is 45. Exact comparison works because 90, 0.5 and 45
        // all have exact float values.
        if (ps.StateOf(p).rotation == 45) ++turned;
        if (ps.StateOf(p).rotation == 0) ++still;
    }
    EXPECT_EQ(turned, 3);
    EXPECT_EQ(still, 2);
}

TEST(ParticleSystem, GravityPullsDownAndShapesAimForward) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Fountain");
    ps.main.startSpeed = 5;
    ps.shape.angle = 10;
    ps.Emit(50);
    // A direction at most 10 degrees off the axis keeps at least 5 * cos(10°), about 4.924, along
    // z. Testing against 10.5 degrees, about 4.916, leaves slack for rounding.
    for (const auto& p : ps.alive()) EXPECT_GT(p.velocity.z, 5 * std::cos(glm::radians(10.5f)));
    ps.main.gravityModifier = 1;
    ps.Simulate(1);
    // The cone gives a sideways start speed of up to 5 * sin(10°), about 0.87, which the tolerance
    // of 1 has to cover.
    for (const auto& p : ps.alive()) EXPECT_NEAR(ps.StateOf(p).velocity.y, -9.81f, 1.0f);
}

// A particle's motion follows from its age alone: however the time came in frames, it is in the
// same place, and the place is the one gravity and drag give it.
TEST(ParticleSystem, WhereAParticleIsDependsOnItsAgeNotOnItsFrames) {
    struct Case {
        float gravity, drag;
        Vec3 after1s;  // a second after its birth at the origin, moving at (0, 0, 4)
    };
    // What is left of a speed after one second at drag 2, about 0.135. The forward distance is
    // then 4 * 0.865 / 2, about 1.73, and the fall under gravity with drag is about 2.78.
    const float e = std::exp(-2.0f);
    const Case cases[] = {
        {0, 0, {0, 0, 4}},
        {1, 0, {0, -9.81f / 2, 4}},
        {0, 2, {0, 0, 4 * (1 - e) / 2}},
        // The terminal speed -9.81 / 2 reached from 0 downward, along with the slowing forward.
        {1, 2, {0, -9.81f / 2 * (1 - (1 - e) / 2), 4 * (1 - e) / 2}},
    };
    for (const Case& c : cases) {
        Scene scene;
        ParticleSystem& ps = AddSystem(scene, "Spark");
        ps.main.startSpeed = 4;
        // No spread and no radius put the birth exactly at the origin, heading along +z, as the
        // expected positions assume.
        ps.shape.angle = 0;
        ps.shape.radius = 0;
        ps.main.gravityModifier = c.gravity;
        ps.main.drag = c.drag;
        ps.Emit(1);
        for (int i = 0; i < 60; ++i) ps.Simulate(kFrame);
        const Vec3 byFrames = ps.StateOf(ps.alive()[0]).position;
        // Without clearing, alive()[0] could still be the particle from the sixty small steps.
        ps.Clear();
        ps.Emit(1);
        ps.Simulate(0.25f);
        ps.Simulate(0.75f);
        const Vec3 inTwo = ps.StateOf(ps.alive()[0]).position;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(byFrames[axis], c.after1s[axis], 1e-3f) << "gravity " << c.gravity << ", drag " << c.drag;
            EXPECT_NEAR(inTwo[axis], byFrames[axis], 1e-4f) << "gravity " << c.gravity << ", drag " << c.drag;
        }
    }
}

TEST(ParticleSystem, ALoopingSystemWhollyBehindItsViewerPausesUntilAnyOfItIsInFrontAgain) {
    Scene scene;
    Camera& eye = scene.CreateObject("Eye").AddComponent<Camera>();
    ParticleSystem& sparks = AddSystem(scene, "Sparks");
    sparks.transform().SetPosition({0, 0, 10});
    sparks.main.startSpeed = 3;  // along +z, so they fly past the emitter toward z = 13
    sparks.shape.angle = 0;
    sparks.emission.rateOverTime = 20;
    sparks.viewer = &eye;
    ParticleSystem& burst = AddSystem(scene, "Burst");
    burst.main.looping = false;
    burst.main.duration = 0.5f;
    burst.main.startLifetime = 0.2f;
    burst.emission.bursts = {{0, 10, 1, 0}};
    burst.transform().SetPosition({0, 0, 10});
    burst.viewer = &eye;

    RunFor(scene, 1);
    const int born = sparks.particleCount();
    EXPECT_NEAR(born, 20, 1);
    EXPECT_FALSE(sparks.OutOfSight());

    struct Case {
        float eyeZ;
        bool runs;
        const char* why;
    };
    // The cases run in order on the same particles. The first pauses them short of z = 20; at 11.5
    // those older than half a second have flown the 1.5 units past the camera, so the system must
    // wake although its emitter is still behind.
    const Case cases[] = {
        {20, false, "emitter and particles behind the camera: paused where it is"},
        {11.5f, true, "the emitter is behind, but particles flew out in front of the camera"},
        {0, true, "back in front"},
    };
    for (const Case& c : cases) {
        eye.transform().SetPosition({0, 0, c.eyeZ});
        // The readings below are taken after this wait, so the few frames before the system
        // notices the moved camera do not count against it.
        RunFor(scene, 0.2f);  // a running system looks only every few frames
        const float time = sparks.time();
        const int count = sparks.particleCount();
        RunFor(scene, 0.5f);
        EXPECT_EQ(sparks.OutOfSight(), !c.runs) << c.why;
        EXPECT_EQ(sparks.time() != time, c.runs) << c.why;
        // While it runs, 20 births a second with a lifetime of 100 must raise the count within
        // half a second.
        EXPECT_EQ(sparks.particleCount() != count, c.runs) << c.why;
    }

    eye.transform().SetPosition({0, 0, 20});
    burst.Play();
    // Its 0.5 second cycle and 0.2 second lifetime both fit in this run, so it must have ended
    // despite having a viewer that cannot see it.
    RunFor(scene, 1);
    EXPECT_FALSE(burst.isPlaying()) << "a system that does not loop ends even out of sight";
}

TEST(ParticleSystem, LeavingPlayDropsTheParticles) {
    Scene scene;
    ParticleSystem& ps = AddSystem(scene, "Gate");
    scene.Frame(kFrame);
    ps.Emit(5);
    // With a lifetime of 100 and no frame in between, switching the object off and on is what
    // empties the system.
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    EXPECT_EQ(ps.particleCount(), 0) << "a pooled system placed again shows nothing of where it stood before";
}
