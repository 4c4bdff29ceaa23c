/*
 * Tests coroutines run by the scene on behalf of a component, and its delayed calls. A routine
 * runs at once to its first wait, and later frames resume it. Each test passes pointers to local
 * counters and flags into the coroutine, then steps the scene by hand and looks at them. A probe
 * inside the coroutine tells when its frame is destroyed, which a counter alone could not show.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Lives in a routine's coroutine frame: `alive` turns false the moment that frame is destroyed.
class FrameProbe {
public:
    explicit FrameProbe(bool* alive) : alive(alive) { *alive = true; }
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    ~FrameProbe() { *alive = false; }

private:
    bool* alive;
};

// The probe is a local, so `alive` is true from the start until the routine finishes or is
// stopped. Both pointers are written at those moments and must still be valid then.
Routine WaitThenCount(float seconds, int* count, bool* alive) {
    FrameProbe probe(alive);
    co_await WaitSeconds(seconds);
    ++*count;
}

Routine CountEachFrame(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

// The handle comes by pointer because it doesn't exist yet when the coroutine is called; the test
// fills it in from StartRoutine's result.
Routine StopsItself(Component* owner, RoutineHandle* self, int* reached, bool* alive) {
    FrameProbe probe(alive);
    // This wait lets StartRoutine return and the handle be stored before it is used below.
    co_await NextFrame();
    *reached = 1;
    owner->StopRoutine(*self);
    *reached = 2;  // a routine that stops itself runs on to its next wait
    co_await NextFrame();
    *reached = 3;
}

// The members depend on their order: the object is made from the scene and the component from the
// object.
struct Fixture {
    Scene scene;
    GameObject& object = scene.CreateObject("object");
    Component& component = object.AddComponent<Component>();

    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) scene.Frame(seconds);
    }
};

}  // namespace

TEST(Routine, WaitSecondsCountsGameTimeAndStandsStillWhilePaused) {
    Fixture f;
    int done = 0;
    bool alive = false;
    f.component.StartRoutine(WaitThenCount(1, &done, &alive));
    // Two frames make 0.5 s and the paused hundred add nothing. At half speed a frame brings 0.125
    // s, so three reach 0.875 s and the fourth completes the second.
    f.Frames(2, 0.25f);
    f.scene.time.timeScale = 0;
    f.Frames(100, 0.25f);
    EXPECT_EQ(done, 0);

    f.scene.time.timeScale = 0.5f;  // 0.5 s of game time still due: one real second
    f.Frames(3, 0.25f);
    EXPECT_EQ(done, 0);
    f.Frames(1, 0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(f.scene.routines.RunningCount(), 0u);
}

TEST(Routine, RunsToItsFirstWaitWhenStartedAndNextFrameResumesOncePerFrameEvenWhilePaused) {
    Fixture f;
    int count = 0;
    f.component.StartRoutine(CountEachFrame(&count));
    EXPECT_EQ(count, 1);
    f.Frames(1, 0.02f);
    EXPECT_EQ(count, 2);
    f.scene.time.timeScale = 0;
    // Waiting for the next frame counts frames, not game time, so two paused frames still add two.
    f.Frames(2, 0.02f);
    EXPECT_EQ(count, 4);
}

TEST(Routine, StoppingMidWaitDestroysTheFrameAtOnce) {
    Fixture f;
    int done = 0;
    bool alive = false;
    RoutineHandle handle = f.component.StartRoutine(WaitThenCount(0.1f, &done, &alive));
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f.component.IsRunning(handle));

    // StopRoutine empties the handle it is given, so a copy is needed to ask about a handle that
    // still names the stopped routine.
    const RoutineHandle stale = handle;
    f.component.StopRoutine(handle);
    EXPECT_FALSE(alive);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(f.component.IsRunning(stale));
    f.component.StopRoutine(handle);  // stopping an empty or stale handle is harmless
    f.Frames(10, 0.02f);
    EXPECT_EQ(done, 0);
}

TEST(Routine, StoppingItselfEndsAtItsNextWaitWithoutResumingAgain) {
    Fixture f;
    int reached = 0;
    bool alive = false;
    RoutineHandle handle;
    handle = f.component.StartRoutine(StopsItself(&f.component, &handle, &reached, &alive));
    f.Frames(1, 0.02f);
    // One frame resumes the routine, which stops itself, gets to 2 and is destroyed at its next
    // wait; 3 is never reached.
    EXPECT_EQ(reached, 2);
    EXPECT_FALSE(alive);
    f.Frames(2, 0.02f);
    EXPECT_EQ(reached, 2);
}

TEST(Routine, StopAllRoutinesStopsOnlyThatComponentsRoutines) {
    Fixture f;
    // Sits on the same object, so the stop has to go by component and not by object.
    Component& other = f.object.AddComponent<Component>();
    int count = 0;
    bool first = false, second = false, others = false;
    f.component.StartRoutine(WaitThenCount(1, &count, &first));
    f.component.StartRoutine(WaitThenCount(1, &count, &second));
    other.StartRoutine(WaitThenCount(1, &count, &others));

    f.component.StopAllRoutines();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(others);
    f.Frames(5, 0.25f);
    // 5 x 0.25 s is more than the 1 s wait, and only the other component's routine is left to
    // count.
    EXPECT_EQ(count, 1);
}

TEST(Routine, DeactivationOrDestructionStopsRoutinesAndDelayedCalls) {
    Fixture f;
    int count = 0;
    bool deactivatedAlive = false, destroyedAlive = false;
    f.component.StartRoutine(WaitThenCount(0.1f, &count, &deactivatedAlive));
    f.component.Invoke(0.1f, [&] { ++count; });
    GameObject& doomed = f.scene.CreateObject("doomed");
    doomed.AddComponent<Component>().StartRoutine(WaitThenCount(0.1f, &count, &destroyedAlive));

    f.object.SetActive(false);
    f.scene.Destroy(doomed);
    EXPECT_FALSE(deactivatedAlive);
    EXPECT_FALSE(destroyedAlive);
    // Activating again must not revive what was stopped: 0.2 s pass, twice the wait, and nothing
    // counts.
    f.object.SetActive(true);
    f.Frames(10, 0.02f);
    EXPECT_EQ(count, 0);

    LogCapture log;
    f.object.SetActive(false);
    // An inactive object gets an empty handle and a log line, and no coroutine frame stays alive.
    EXPECT_FALSE(f.component.StartRoutine(WaitThenCount(0.1f, &count, &deactivatedAlive)));
    EXPECT_EQ(log.Count("Routine not started: \"object\" is inactive."), 1);
    EXPECT_FALSE(deactivatedAlive);
}

TEST(Routine, DelayedCallRunsOnceAfterItsGameTime) {
    Fixture f;
    int calls = 0;
    f.component.Invoke(0.5f, [&] { ++calls; });
    f.Frames(1, 0.25f);
    f.scene.time.timeScale = 0;
    f.Frames(10, 0.25f);
    EXPECT_EQ(calls, 0);
    f.scene.time.timeScale = 1;
    // 0.25 s before the pause and 0.25 s after it make the 0.5 s due; the five frames that follow
    // check that the call doesn't repeat.
    f.Frames(1, 0.25f);
    EXPECT_EQ(calls, 1);
    f.Frames(5, 0.25f);
    EXPECT_EQ(calls, 1);
}
