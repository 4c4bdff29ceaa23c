/*
 * Exercises the scene's object pool: taking, returning, growing when empty, and answering for
 * unknown names. A template callback builds each instance and CreatePool makes a number of them
 * ahead of use. Take activates an instance and Return deactivates it, which the recorder component
 * makes visible as events. Log captures pin down how many lines the pool writes, not just their
 * text.
 */
#include <gtest/gtest.h>

#include <set>

#include "HookRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;
using engine_test::Events;
using engine_test::HookRecorder;

namespace {

// A type of its own lets a test ask the pool for a component type through Take<PooledBox>.
struct PooledBox final : HookRecorder {
    using HookRecorder::HookRecorder;
};

// A scene with a pool of two boxes that all report into one list. The template keeps the fixture's
// address, so the fixture has to stay where it was built.
struct Fixture {
    Scene scene;
    Events events;
    Fixture() {
        scene.pool.RegisterTemplate("Box", [this](Scene& s) -> GameObject& {
            GameObject& o = s.CreateObject("Box");
            o.AddComponent<PooledBox>(events, "box");
            return o;
        });
        scene.pool.CreatePool("Box", 2);
    }
};

}  // namespace

TEST(ObjectPool, TakesActivateAndReturnsDeactivateTheSameInstances) {
    Fixture f;
    EXPECT_EQ(f.scene.pool.AvailableCount("Box"), 2);
    EXPECT_TRUE(f.events.empty());  // made inactive: nothing is told while pooled

    GameObject* box = f.scene.pool.Take("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeInHierarchy());
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_EQ(f.events, (Events{"box on"}));
    f.scene.Frame(0);
    EXPECT_EQ(f.events, (Events{"box on", "box begin", "box frame"}));

    f.events.clear();
    f.scene.pool.Return(*box);
    f.scene.pool.Return(*box);  // a second return must not hand the instance out twice
    EXPECT_FALSE(box->activeInHierarchy());
    EXPECT_EQ(f.events, (Events{"box off"}));
    EXPECT_EQ(f.scene.pool.AvailableCount("Box"), 2);
    // Had the second return been counted, two boxes would show as three available.
    EXPECT_EQ(f.scene.pool.Take("Box"), box);
}

// One line per stretch of use, however many instances it adds; a new line once all were back.
TEST(ObjectPool, AnEmptyPoolMakesNewInstancesAndSaysSoOnceUntilAllAreBack) {
    Fixture f;
    std::set<GameObject*> taken;
    LogCapture log;
    // Two takes are served from the pool; the third makes a new instance and logs "3 in all"; the
    // fourth and fifth grow the pool to five in silence.
    for (int i = 0; i < 5; ++i) taken.insert(f.scene.pool.Take("Box"));

    EXPECT_EQ(taken.size(), 5u);
    EXPECT_FALSE(taken.count(nullptr));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Object pool \"Box\" ran empty: made a new instance (3 in all).");
    EXPECT_EQ(f.scene.pool.TotalCount("Box"), 5);

    for (GameObject* box : taken) f.scene.pool.Return(*box);
    EXPECT_EQ(f.scene.pool.AvailableCount("Box"), 5);
    // With all five back, the log line is due again: five takes are served, the sixth makes an
    // instance and logs "6 in all", the seventh stays quiet.
    for (int i = 0; i < 7; ++i) f.scene.pool.Take("Box");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].text, "Object pool \"Box\" ran empty: made a new instance (6 in all).");
}

TEST(ObjectPool, UnknownNamesAnswerWithOneLogLineAndNothing) {
    Fixture f;
    LogCapture log;
    EXPECT_EQ(f.scene.pool.Take("Crate"), nullptr);
    EXPECT_EQ(f.scene.pool.Take<PooledBox>("Crate"), nullptr);
    f.scene.pool.CreatePool("Crate", 3);
    EXPECT_EQ(log.Count("Object pool: no pool named \"Crate\"."), 2);
    EXPECT_EQ(log.Count("Object pool: no template named \"Crate\"."), 1);
    // Both forms of Take log the missing pool and CreatePool logs the missing template: 2 + 1
    // lines, and none besides.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_FALSE(f.scene.pool.HasPool("Crate"));
}

TEST(ObjectPool, ReturningAnObjectOfNoPoolLeavesItAlone) {
    Fixture f;
    GameObject& loose = f.scene.CreateObject("loose");
    f.scene.pool.Return(loose);
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_EQ(f.scene.pool.AvailableCount("Box"), 2);
}

namespace {

// Where it stood when it was told it runs, as a body joining the physics world would see it.
struct SeesItsPlace final : Component {
    // Starts at a place that is neither the origin nor the target, so a hook that never ran can't
    // pass for a right answer.
    Vec3 seenAt{-1};
    void OnActivated() override { seenAt = transform().position(); }
};

}  // namespace

TEST(ObjectPool, ATakeCanReadyTheInstanceBeforeItComesIntoPlay) {
    Scene scene;
    scene.pool.RegisterTemplate("Marker", [](Scene& s) -> GameObject& {
        GameObject& o = s.CreateObject("Marker");
        o.AddComponent<SeesItsPlace>();
        return o;
    });
    scene.pool.CreatePool("Marker", 1);
    // Starts as true so that the check below also fails if the callback is never called.
    bool wasActive = true;
    // The callback runs between choosing the instance and activating it, so OnActivated already
    // reads the position set here.
    GameObject* marker = scene.pool.Take("Marker", [&](GameObject& o) {
        wasActive = o.activeInHierarchy();
        o.transform().SetPosition({3, 0, 40});
    });
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(wasActive) << "readied out of play";
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_EQ(marker->parent(), nullptr);
    EXPECT_EQ(marker->GetComponent<SeesItsPlace>()->seenAt, Vec3(3, 0, 40)) << "its first look is at its new place";

    LogCapture log;
    bool called = false;
    EXPECT_EQ(scene.pool.Take("Crate", [&](GameObject&) { called = true; }), nullptr);
    EXPECT_FALSE(called);
}
