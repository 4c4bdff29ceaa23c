/*
 * Checks which component hooks a Scene calls, and in what order, when objects are activated,
 * disabled, reparented or destroyed. HookRecorder components append lines such as "a on" or "a
 * frame" to one shared Events list, and the tests compare that list with the expected order. Most
 * tests first run a frame to get the initial hooks over with and clear the list, so that what
 * follows is caused by the change under test. Activator and Meddler make their changes from inside
 * a running pass, where order matters most.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "HookRecorder.h"
#include "engine/core/Scene.h"

using namespace engine;
using engine_test::Events;
using engine_test::HookRecorder;

namespace {

// Activates another object from inside its own hook, the way a pool take does mid-frame.
class Activator final : public Component {
public:
    GameObject* target = nullptr;
    // Selects which of the two hooks does the activation, so one class covers both passes.
    bool fromPhysicsStep = false;

    void PhysicsStep() override {
        if (fromPhysicsStep) ActivateTarget();
    }
    void FrameUpdate() override {
        if (!fromPhysicsStep) ActivateTarget();
    }

private:
    void ActivateTarget() {
        if (!target) return;
        target->SetActive(true);
        // Cleared so that the activation happens once. Later frames then leave the object alone,
        // and the test can switch it off and on itself.
        target = nullptr;
    }
};

// Records its FrameUpdate, then does what the test gives it, once.
class Meddler final : public HookRecorder {
public:
    using HookRecorder::HookRecorder;
    std::function<void()> act;

    void FrameUpdate() override {
        // Recorded before act runs, so the component's own entry comes ahead of whatever its
        // change sets off.
        Add("frame");
        // The function is moved out of the member before it is called. That makes it run once, and
        // the local copy stays alive even if the call destroys this component.
        if (auto once = std::exchange(act, nullptr)) once();
    }
};

long CountOf(const Events& events, const std::string& event) {
    return std::count(events.begin(), events.end(), event);
}

}  // namespace

TEST(ComponentHooks, AddedToAnActiveObjectIsToldAtTheNextFrameStartJustBeforeBegin) {
    Scene scene;
    Events events;
    GameObject& object = scene.CreateObject("object");
    object.AddComponent<HookRecorder>(events, "a");
    EXPECT_TRUE(events.empty());

    // A frame of 0.02 s is long enough for one physics step here, which is why "a step" appears;
    // the tests that use a zero-length frame expect no step.
    scene.Frame(0.02f);
    EXPECT_EQ(events, (Events{"a on", "a begin", "a step", "a frame"}));

    events.clear();
    scene.Frame(0.02f);
    EXPECT_EQ(events, (Events{"a step", "a frame"}));
}

TEST(ComponentHooks, ActivationFollowsTheHierarchyParentsBeforeChildren) {
    Scene scene;
    Events events;
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root);
    GameObject& leaf = scene.CreateObject("leaf", &child);
    root.AddComponent<HookRecorder>(events, "root");
    child.AddComponent<HookRecorder>(events, "child");
    leaf.AddComponent<HookRecorder>(events, "leaf");
    scene.Frame(0);
    events.clear();

    root.SetActive(false);
    EXPECT_EQ(events, (Events{"root off", "child off", "leaf off"}));
    // Turning the root off stops the leaf from running but leaves the leaf's own flag set, and
    // that flag is what lets it come back later.
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());

    events.clear();
    child.SetActive(false);  // already not running: nothing changes, nothing is told
    EXPECT_TRUE(events.empty());
    // The child was switched off on its own account, so activation stops there and the leaf below
    // it stays silent too.
    root.SetActive(true);
    EXPECT_EQ(events, (Events{"root on"}));

    events.clear();
    child.SetActive(true);
    EXPECT_EQ(events, (Events{"child on", "leaf on"}));
}

TEST(ComponentHooks, DisablingOrParentingUnderAnInactiveObjectStopsTheHooks) {
    Scene scene;
    Events events;
    GameObject& object = scene.CreateObject("object");
    GameObject& shelf = scene.CreateObject("shelf");
    shelf.SetActive(false);
    auto& recorder = object.AddComponent<HookRecorder>(events, "a");
    scene.Frame(0);
    events.clear();

    recorder.SetEnabled(false);
    // No step or frame line from this frame may show up in the list, and switching back on must
    // not bring a second "a begin".
    scene.Frame(0.02f);
    recorder.SetEnabled(true);
    EXPECT_EQ(events, (Events{"a off", "a on"}));

    events.clear();
    // Moving under an inactive parent counts as being switched off, and moving back to the top
    // level as being switched on, though the object's own flag is never touched.
    object.SetParent(&shelf);
    scene.Frame(0.02f);
    object.SetParent(nullptr);
    EXPECT_EQ(events, (Events{"a off", "a on"}));
}

TEST(ComponentHooks, BeginRunsOnceAndBeforeTheFirstStepOrUpdate) {
    for (const bool fromPhysicsStep : {true, false}) {
        SCOPED_TRACE(fromPhysicsStep ? "activated in PhysicsStep" : "activated in FrameUpdate");
        Scene scene;
        Events events;
        GameObject& spawner = scene.CreateObject("spawner");
        GameObject& spawned = scene.CreateObject("spawned");
        spawned.SetActive(false);
        // The activator comes first in the update order, so the spawned component's turn in the
        // same pass is still ahead when it is switched on.
        auto& activator = spawner.AddComponent<Activator>();
        activator.target = &spawned;
        activator.fromPhysicsStep = fromPhysicsStep;
        spawned.AddComponent<HookRecorder>(events, "s");

        // The first frame makes the activation from inside the chosen pass, after the frame's
        // start has gone by. The spawned component must still get "s on" and "s begin" ahead of
        // its first step or update.
        for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
        // A further off and on must bring no second begin, which the count below confirms.
        spawned.SetActive(false);
        spawned.SetActive(true);
        scene.Frame(0.02f);

        // The entries are read by index below, so a short list has to end the test here.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[0], "s on");
        EXPECT_EQ(events[1], "s begin");
        EXPECT_EQ(CountOf(events, "s begin"), 1);
    }
}

// A hook may switch components of the same pass on or off, or destroy them, before or after
// itself: the rest of the pass still visits each running component once, in creation order.
TEST(ComponentHooks, APassSurvivesChangesMadeByItsOwnHooks) {
    struct Case {
        const char* what;
        int actor;  // whose FrameUpdate meddles: 0 a, 1 b, 2 c
        std::function<void(Scene&, GameObject* [3], Component* [3])> act;
        Events pass;
    };
    // Being switched on or off is told at once, in the middle of the pass. A component whose turn
    // is still ahead is skipped when disabled or destroyed, as c and b are in the first and fourth
    // cases. One whose turn has gone by keeps its entry, and if it is enabled late, as in the last
    // case, it waits for the next pass.
    const std::vector<Case> cases = {
        {"a disables c", 0, [](Scene&, GameObject**, Component** c) { c[2]->SetEnabled(false); },
         {"a frame", "c off", "b frame"}},
        {"b disables a", 1, [](Scene&, GameObject**, Component** c) { c[0]->SetEnabled(false); },
         {"a frame", "b frame", "a off", "c frame"}},
        {"b disables itself", 1, [](Scene&, GameObject**, Component** c) { c[1]->SetEnabled(false); },
         {"a frame", "b frame", "b off", "c frame"}},
        {"a destroys b", 0, [](Scene& s, GameObject** o, Component**) { s.Destroy(*o[1]); },
         {"a frame", "c frame"}},
        {"c enables a disabled a", 2,
         [](Scene&, GameObject**, Component** c) { c[0]->SetEnabled(true); },
         {"b frame", "c frame", "a on"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Scene scene;
        Events events;
        GameObject* objects[3];
        Component* components[3];
        const char* names[3] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            objects[i] = &scene.CreateObject(names[i]);
            components[i] = &objects[i]->AddComponent<Meddler>(events, names[i]);
        }
        scene.Frame(0);
        // The last case needs a to be off beforehand. This comes before the clear, so "a off" does
        // not count as part of the pass.
        if (test.actor == 2) components[0]->SetEnabled(false);
        events.clear();
        // The cast is valid because all three components were created as Meddler above.
        auto& actor = static_cast<Meddler&>(*components[test.actor]);
        // Captures locals by reference, which holds because the function runs during the Frame
        // call just below, while they are all still alive.
        actor.act = [&] { test.act(scene, objects, components); };
        scene.Frame(0);
        EXPECT_EQ(events, test.pass);
        events.clear();
        scene.Frame(0);
        Events next;
        // The expected list is built from the scene's present state. Find comes first in the
        // condition because the stored pointer of a destroyed object's component must not be
        // followed.
        for (int i = 0; i < 3; ++i)
            if (scene.Find(names[i]) && components[i]->isActiveAndEnabled()) next.push_back(std::string(names[i]) + " frame");
        EXPECT_EQ(events, next) << "the next pass sees the new state";
    }
}
