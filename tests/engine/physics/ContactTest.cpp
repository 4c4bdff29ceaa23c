#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/BulletWorld.h"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

TEST(PhysicsContact, DynamicBoxThroughKinematicTriggerEntersOnceAndKeepsItsVelocity) {
    Rig t;
    GameObject& box = t.Make("box", {0, 0, 0}, Kind::Dynamic);
    GameObject& gate = t.Make("gate", {0, 0, 5}, Kind::Kinematic, true);
    t.Body(box).SetUseGravity(false);
    t.Body(box).SetVelocity({0, 0, 10});

    t.Steps(100);  // two seconds: in, through and well out again

    EXPECT_EQ(t.Rec(box).triggers, Strings{"gate"});
    EXPECT_EQ(t.Rec(gate).triggers, Strings{"box"});
    EXPECT_TRUE(t.Rec(box).touches.empty());
    EXPECT_NEAR(t.Body(box).velocity().z, 10, 1e-4f);
    EXPECT_NEAR(t.Body(box).velocity().x, 0, 1e-4f);
    EXPECT_NEAR(box.transform().position().z, 20, 0.01f);
}

TEST(PhysicsContact, BoxDroppedOnGroundTouchesOnceAndRestsWithoutFurtherEvents) {
    Rig t;
    GameObject& ground = t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {20, 1, 20});
    GameObject& box = t.Make("box", {0, 2, 0}, Kind::Dynamic);

    t.Steps(150);
    EXPECT_EQ(t.Rec(box).touches, Strings{"ground"});
    EXPECT_EQ(t.Rec(ground).touches, Strings{"box"});
    ASSERT_EQ(t.Rec(box).collisions.size(), 1u);
    const Collision& hit = t.Rec(box).collisions[0];
    EXPECT_EQ(hit.collider, &t.Box(ground));
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_NEAR(hit.point.y, 0, 0.1f);
    EXPECT_LT(hit.relativeVelocity.y, -5);  // it came down at about sqrt(2 g 1.5)
    EXPECT_GT(t.Rec(ground).collisions[0].relativeVelocity.y, 5);
    EXPECT_EQ(t.Rec(ground).collisions[0].rigidBody, &t.Body(box));

    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(t.Body(box).velocity()), 0.01f);

    t.Steps(300);  // resting, then asleep
    EXPECT_TRUE(t.Body(box).IsSleeping());
    EXPECT_EQ(t.Rec(box).touches.size(), 1u);
    EXPECT_EQ(t.Rec(ground).touches.size(), 1u);
    EXPECT_TRUE(t.Rec(box).triggers.empty());
}

// Each case starts with two overlapping triggers, takes one side out of the world, puts it back.
TEST(PhysicsContact, ColliderOutOfTheWorldGivesNoEventsAndBackInTouchesAnew) {
    struct Case {
        const char* what;
        std::function<void(GameObject& probe, bool on)> toggle;
    };
    const Case cases[] = {
        {"collider enabled", [](GameObject& p, bool on) { Rig::Box(p).SetEnabled(on); }},
        {"object active", [](GameObject& p, bool on) { p.SetActive(on); }},
        {"parent active", [](GameObject& p, bool on) { p.parent()->SetActive(on); }},
        {"rigid body enabled", [](GameObject& p, bool on) { Rig::Body(p).SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig t;
        GameObject& zone = t.Make("zone", {0, 0, 0}, Kind::Kinematic, true);
        GameObject& holder = t.scene.CreateObject("holder");
        GameObject& probe = t.Make("probe", {0.5f, 0, 0}, Kind::Kinematic, true, Vec3(1), &holder);

        c.toggle(probe, false);
        t.Steps(3);
        EXPECT_TRUE(t.Rec(zone).triggers.empty());
        c.toggle(probe, true);
        t.Steps(3);
        EXPECT_EQ(t.Rec(zone).triggers, Strings{"probe"});
        EXPECT_EQ(t.Rec(probe).triggers, Strings{"zone"});
        c.toggle(probe, false);  // out while touching: no event now, a new one once back in
        t.Steps(3);
        c.toggle(probe, true);
        t.Steps(3);
        EXPECT_EQ(t.Rec(zone).triggers, Strings({"probe", "probe"}));
        EXPECT_EQ(t.Rec(probe).triggers, Strings({"zone", "zone"}));
    }
}

TEST(PhysicsContact, PairThatSeparatesAndMeetsAgainIsANewContact) {
    Rig t;
    GameObject& zone = t.Make("zone", {0, 0, 0}, Kind::Static, true);
    GameObject& mover = t.Make("mover", {0, 0, 0.5f}, Kind::Kinematic, true);
    t.Steps(3);
    mover.transform().SetPosition({0, 0, 0.7f});  // still overlapping
    t.Steps(3);
    EXPECT_EQ(t.Rec(zone).triggers.size(), 1u);
    mover.transform().SetPosition({0, 0, 3});
    t.Steps(3);
    mover.transform().SetPosition({0, 0, 0.5f});
    t.Steps(3);
    EXPECT_EQ(t.Rec(zone).triggers, Strings({"mover", "mover"}));
}

// The pairs the game relies on. Each named object must have seen exactly these triggers.
TEST(PhysicsContact, TriggerPairsOfEveryKindTheGameUses) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> build;
        std::function<void(Rig&)> act;
        std::vector<std::pair<const char*, Strings>> expected;
    };
    const Case cases[] = {
        {"dynamic body's child sensor against a kinematic trigger box",
         [](Rig& t) {
             GameObject& truck = t.Make("truck", {0, 0, 0}, Kind::Dynamic);
             t.Box(truck).SetCenter({0, 3, 0});  // its solid part passes above the box
             t.Body(truck).SetUseGravity(false);
             t.Body(truck).SetVelocity({0, 0, 10});
             t.Make("sensor", {0, 0, 1}, Kind::Static, true, Vec3(1), &truck);
             t.Make("road box", {0, 0, 6}, Kind::Kinematic, true);
         },
         [](Rig& t) { t.Steps(50); },
         {{"truck", {"road box"}}, {"sensor", {"road box"}}, {"road box", {"sensor"}}}},
        {"dynamic solid box falling through a static trigger",
         [](Rig& t) {
             GameObject& box = t.Make("box", {0, 3, 0}, Kind::Dynamic);
             t.Body(box).SetVelocity({0, 0, 8});
             t.Make("zone", {0, 0, 3}, Kind::Static, true, {6, 1, 6});
         },
         [](Rig& t) { t.Steps(60); },
         {{"box", {"zone"}}, {"zone", {"box"}}}},
        {"static trigger moved onto a dynamic box asleep on the ground",
         [](Rig& t) {
             t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {20, 1, 20});
             t.Make("box", {0, 0.5f, 0}, Kind::Dynamic);
             t.Make("zone", {0, 0.5f, 10}, Kind::Static, true, {3, 3, 3});
         },
         [](Rig& t) {
             t.Steps(200);
             ASSERT_TRUE(t.Body(*t.scene.Find("box")).IsSleeping());
             t.scene.Find("zone")->transform().SetPosition({0, 0.5f, 0});
             t.Steps(2);
         },
         {{"box", {"zone"}}, {"zone", {"box"}}, {"ground", {}}}},
        {"kinematic trigger against a kinematic body's trigger sensor",
         [](Rig& t) {
             GameObject& carrier = t.Make("carrier", {0, 0, -5}, Kind::Kinematic);
             t.Box(carrier).SetEnabled(false);
             t.Make("sensor", {0, 0, -5}, Kind::Static, true, Vec3(1), &carrier);
             t.Make("arrows", {0, 0, 0}, Kind::Kinematic, true);
         },
         [](Rig& t) {
             for (int i = 0; i < 50; ++i) {
                 t.scene.Find("carrier")->transform().Translate({0, 0, 0.25f});
                 t.Steps(1);
             }
         },
         {{"carrier", {"arrows"}}, {"sensor", {"arrows"}}, {"arrows", {"sensor"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig t;
        c.build(t);
        c.act(t);
        for (const auto& [name, triggers] : c.expected) {
            SCOPED_TRACE(name);
            GameObject* o = t.scene.Find(name);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(t.Rec(*o).triggers, triggers);
        }
    }
}

TEST(PhysicsContact, KinematicChildMovedByItsParentSensesWhereItIsNow) {
    Rig t;
    GameObject& holder = t.scene.CreateObject("holder");
    holder.transform().SetPosition({0, 0, -10});
    GameObject& child = t.Make("child", {0, 0, -10}, Kind::Kinematic, true, Vec3(1), &holder);
    GameObject& zone = t.Make("zone", {0, 0, 0}, Kind::Static, true);
    t.Steps(5);
    EXPECT_TRUE(t.Rec(zone).triggers.empty());

    holder.transform().SetPosition({0, 0, 0});
    t.Steps(1);
    EXPECT_EQ(t.Rec(zone).triggers, Strings{"child"});
    EXPECT_EQ(t.Rec(child).triggers, Strings{"zone"});
}

TEST(PhysicsContact, SwitchingTriggerOrKinematicTakesEffectAtOnce) {
    Rig t;
    GameObject& ground = t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {20, 1, 20});
    GameObject& box = t.Make("box", {0, 0.5f, 0}, Kind::Dynamic);
    GameObject& hanging = t.Make("hanging", {5, 3, 0}, Kind::Kinematic);
    t.Steps(20);
    EXPECT_EQ(t.Rec(box).touches, Strings{"ground"});
    EXPECT_NEAR(hanging.transform().position().y, 3, 1e-5f);

    t.Box(box).SetTrigger(true);  // no longer held up: falls through and reports the overlap
    t.Body(hanging).SetKinematic(false);
    t.Steps(50);
    EXPECT_LT(box.transform().position().y, -2);
    EXPECT_EQ(t.Rec(box).triggers, Strings{"ground"});
    EXPECT_EQ(t.Rec(ground).triggers, Strings{"box"});
    EXPECT_NEAR(hanging.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(t.Rec(hanging).touches, Strings{"ground"});
}

// A static solid and a kinematic trigger never meet; made a trigger where it stands, the
// static box meets the probe at once, though neither moves. Bullet pairs an object only when it
// leaves the bounds it had, which a switch back and forth within one frame never does.
TEST(PhysicsContact, SwitchingKindWhereItStandsPairsAtOnce) {
    Rig t;
    GameObject& zone = t.Make("zone", {0, 0, 0}, Kind::Static);
    GameObject& probe = t.Make("probe", {0.5f, 0, 0}, Kind::Kinematic, true);
    t.Steps(3);
    EXPECT_TRUE(t.Rec(zone).triggers.empty());

    t.Box(zone).SetTrigger(true);
    t.Steps(1);
    EXPECT_EQ(t.Rec(zone).triggers, Strings{"probe"});
    EXPECT_EQ(t.Rec(probe).triggers, Strings{"zone"});
    t.Box(zone).SetTrigger(false);  // out of the pair silently, and a new contact once back
    t.Box(zone).SetTrigger(true);
    t.Steps(1);
    EXPECT_EQ(t.Rec(zone).triggers, Strings({"probe", "probe"}));
    EXPECT_EQ(t.Rec(probe).triggers, Strings({"zone", "zone"}));
}

// A pooled box joins Bullet when the pool makes it and keeps that one entry; while it waits it
// meets nothing, and each time it is taken it behaves as a new box would.
TEST(PhysicsContact, PooledBoxWaitsMeetingNothingAndComesBackAsANewOne) {
    Rig t;
    GameObject& ground = t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {20, 1, 20});
    GameObject& zone = t.Make("zone", {0, 0.5f, 0}, Kind::Static, true, {3, 1, 3});
    t.scene.pool.RegisterTemplate("Box", [&t](Scene&) -> GameObject& {
        return t.Make("box", {0, 0.5f, 0}, Kind::Dynamic);  // made where the zone and ground are
    });
    const auto entries = [&t] {  // how many broadphase entries were ever made
        return static_cast<const btDbvtBroadphase&>(*t.world.bullet().dynamics().getBroadphase()).m_gid;
    };
    t.Steps(1);  // the ground and the zone join
    const int fixed = entries();
    t.scene.pool.CreatePool("Box", 2);
    const int made = entries();
    EXPECT_EQ(made, fixed + 2);  // one body each: a solid box is a part of its body's entry
    t.Steps(5);
    EXPECT_TRUE(t.Rec(ground).touches.empty());
    EXPECT_TRUE(t.Rec(zone).triggers.empty());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        GameObject& box = *t.scene.pool.Take("Box");
        box.transform().SetPosition({0, 3, 0});
        t.Steps(300);  // falls through the zone, lands and falls asleep
        EXPECT_EQ(t.Rec(ground).touches.size(), static_cast<std::size_t>(round));
        EXPECT_EQ(t.Rec(zone).triggers.size(), static_cast<std::size_t>(round));
        EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
        EXPECT_TRUE(t.Body(box).IsSleeping());
        t.scene.pool.Return(box);  // asleep and touching the ground: the next take must fall anew
        t.Steps(3);
        EXPECT_EQ(entries(), made);
    }
}

// The pool makes room in a body for every collider it will carry before the body joins the
// world; taken, such a body moves as one with all of them.
TEST(PhysicsContact, PooledBodyOfSeveralCollidersLandsOnItsLowestOne) {
    Rig t;
    GameObject& ground = t.Make("ground", {0, -0.5f, 0}, Kind::Static, false, {20, 1, 20});
    t.scene.pool.RegisterTemplate("Stack", [&t](Scene&) -> GameObject& {
        GameObject& top = t.Make("stack", {0, 0, 0}, Kind::Dynamic);
        t.Make("middle", {0, -1, 0}, Kind::Static, false, Vec3(1), &top);
        t.Make("bottom", {0, -2, 0}, Kind::Static, false, Vec3(1), &top);
        return top;
    });
    t.scene.pool.CreatePool("Stack", 1);
    GameObject& stack = *t.scene.pool.Take("Stack");
    stack.transform().SetPosition({0, 4, 0});
    t.Steps(300);
    EXPECT_NEAR(stack.transform().position().y, 2.5f, 0.05f) << "resting on the bottom collider";
    EXPECT_EQ(t.Rec(ground).touches.size(), 1u);
}

// The truck's first handler changes the world in the middle of delivery. Later recipients of
// the same pair (the truck's second component, then the box's own side) must be skipped once
// the box has left the world, and must still see it when it has not.
TEST(PhysicsContact, HandlerMayChangeTheWorldDuringDelivery) {
    struct Case {
        const char* what;
        std::function<void(Rig&, GameObject& other)> act;
        int laterEvents;  // what the truck's second component and the boxes saw in the first step
        int truckEvents;  // what the truck's first component saw after two more steps
    };
    const Case cases[] = {
        {"deactivates the other", [](Rig&, GameObject& o) { o.SetActive(false); }, 0, 3},
        {"destroys the other", [](Rig& t, GameObject& o) { t.scene.Destroy(o); }, 0, 3},
        {"makes the other solid", [](Rig&, GameObject& o) { Rig::Box(o).SetTrigger(false); }, 0, 6},
        {"pools the other and takes it again a little further on",
         [](Rig& t, GameObject& o) {
             const Vec3 at = o.transform().position();
             t.scene.pool.Return(o);
             t.scene.pool.Take("Box")->transform().SetPosition(at + Vec3(0, 0, 0.1f));
         },
         0, 6},
        {"leaves it alone", [](Rig&, GameObject&) {}, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig t;
        GameObject& truck = t.Make("truck", {0, 0, 0}, Kind::Kinematic, true, {3, 1, 3});
        auto& listener = truck.AddComponent<Recorder>();
        t.scene.Frame(0);  // the truck joins the world before the boxes, so its side comes first
        int laterEvents = 0;
        listener.onTrigger = [&laterEvents](Collider&) { ++laterEvents; };
        t.scene.pool.RegisterTemplate("Box", [&t, &laterEvents](Scene&) -> GameObject& {
            GameObject& box = t.Make("box", {0, 0, 100}, Kind::Kinematic, true, Vec3(0.5f));
            Rig::Rec(box).onTrigger = [&laterEvents](Collider&) { ++laterEvents; };
            return box;
        });
        t.scene.pool.CreatePool("Box", 3);
        for (int i = 0; i < 3; ++i) t.scene.pool.Take("Box")->transform().SetPosition({i - 1.0f, 0, 0});
        Rig::Rec(truck).onTrigger = [&](Collider& other) { c.act(t, other.gameObject()); };

        t.Steps(1);
        EXPECT_EQ(t.Rec(truck).triggers.size(), 3u);
        EXPECT_EQ(laterEvents, c.laterEvents);
        Rig::Rec(truck).onTrigger = nullptr;
        t.Steps(2);
        EXPECT_EQ(static_cast<int>(t.Rec(truck).triggers.size()), c.truckEvents);
    }
}

}  // namespace
}  // namespace physics_test
