/*
 * Checks the order and pacing of a scene's frame. Recorders append a word to one shared event list
 * whenever the scene calls them, so call order reads as list order. The other tests count fixed
 * steps under different time scales and frame lengths, and check who hears of a quit. Each test
 * builds its own scene and drives it by hand through Frame, so no real clock is involved.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HookRecorder.h"
#include "engine/core/Scene.h"

using namespace engine;
using engine_test::Events;
using engine_test::HookRecorder;

namespace {

// Stands in for the physics world: logs its turn in the shared list and keeps the step length it
// was given. The list is held by reference, so it must outlive the simulation.
class RecordingSimulation final : public PhysicsSimulation {
public:
    explicit RecordingSimulation(Events& events) : events(events) {}
    void Step(float fixedDeltaTime) override {
        events.push_back("physics");
        lastStep = fixedDeltaTime;
    }
    float lastStep = 0;

private:
    Events& events;
};

Routine RecordEveryFrame(Events* events) {
    for (;;) {
        co_await NextFrame();
        events->push_back("routine");
    }
}

}  // namespace

TEST(FrameLoop, OneFrameRunsStepsThenUpdatesThenRoutinesThenDelayedCallsThenTweens) {
    Scene scene;
    Events events;
    RecordingSimulation simulation(events);
    scene.SetPhysics(&simulation);
    GameObject& object = scene.CreateObject("object");
    auto& recorder = object.AddComponent<HookRecorder>(events, "a");
    // An empty frame first gets the component's opening hooks over with; the clear below then
    // drops them, so the measured frame holds only recurring work.
    scene.Frame(0);
    recorder.StartRoutine(RecordEveryFrame(&events));
    recorder.Invoke(0, [&] { events.push_back("delayed"); });
    scene.tweens.Value(&object, 0, 1, 1).OnUpdate([&](float) { events.push_back("tween"); });
    events.clear();

    scene.Frame(0.04f);
    // 0.04 s holds two fixed steps of 0.02 s, hence two pairs of component step and physics step
    // before the single frame update.
    EXPECT_EQ(events,
              (Events{"a step", "physics", "a step", "physics", "a frame", "routine", "delayed", "tween"}));
    EXPECT_FLOAT_EQ(simulation.lastStep, 0.02f);
}

TEST(FrameLoop, FixedStepsFollowScaledGameTime) {
    struct Case {
        float timeScale;
        float frameSeconds;
        int frames;
        std::uint64_t steps;
    };
    const Case cases[] = {
        {1, 1.0f / 60, 60, 50},    // one real second at 60 frames per second
        {0.1f, 1.0f / 60, 60, 5},  // slow motion: five steps per real second
        {0, 1.0f / 60, 60, 0},     // paused
        {1, 0.02f, 10, 10},        // one step per frame when the two match
        {1, 0.05f, 4, 10},         // a remainder carries over into the next frame
        {1, 2.0f, 1, 16},          // a hitch counts as 1/3 s, not a flood of steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", frame " << c.frameSeconds);
        Scene scene;
        Events events;
        scene.CreateObject("object").AddComponent<HookRecorder>(events, "a");
        scene.time.timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) scene.Frame(c.frameSeconds);
        EXPECT_EQ(scene.time.fixedStepCount, c.steps);
        EXPECT_EQ(static_cast<std::uint64_t>(std::count(events.begin(), events.end(), "a step")), c.steps);
        // The 2 s hitch is expected to advance game time by 1/3 s only, and 0.333 / 0.02 leaves 16
        // whole steps.
        EXPECT_NEAR(scene.time.time, std::min(c.frameSeconds, 1.0f / 3) * c.frames * c.timeScale, 1e-5);
    }
}

TEST(FrameLoop, QuitTellsRunningComponentsOnce) {
    struct Quitter final : Component {
        int quits = 0;
        void OnQuit() override { ++quits; }
    };
    Scene scene;
    auto& running = scene.CreateObject("running").AddComponent<Quitter>();
    GameObject& asleep = scene.CreateObject("asleep");
    auto& sleeping = asleep.AddComponent<Quitter>();
    // Both components live through a frame while active, so the later silence of one is due to its
    // deactivation alone.
    scene.Frame(0);
    asleep.SetActive(false);

    scene.Quit();
    scene.Quit();
    EXPECT_EQ(running.quits, 1);
    EXPECT_EQ(sleeping.quits, 0);
    EXPECT_TRUE(scene.quitting());
}
