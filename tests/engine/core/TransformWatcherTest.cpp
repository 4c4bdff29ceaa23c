#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

// A watcher that takes itself off the queue after reading its transform, as the physics world's
// push does.
class Mirror final : public TransformWatcher {
public:
    using TransformWatcher::Unwatch;
    using TransformWatcher::Watch;
};

struct Chain {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& middle = scene.CreateObject("middle", &root);
    GameObject& leaf = scene.CreateObject("leaf", &middle);
    std::vector<TransformWatcher*> queue;
    Mirror mirror;

    // The owner's walk: every listed watcher is unlisted and its transform read.
    int Take() {
        int taken = 0;
        for (TransformWatcher* w : queue) {
            if (!w) continue;
            w->Unlist();
            leaf.transform().localToWorld();
            ++taken;
        }
        queue.clear();
        return taken;
    }
};

}  // namespace

// Every change of the watched world pose lists the watcher once, whichever transform moved and
// however often, also when an ancestor was already dirty from an earlier move.
TEST(TransformWatcher, ListsEachChangeOfTheWorldPoseOnce) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> move;
        int listed;
    };
    const std::vector<Case> cases = {
        {"nothing moves", [](Chain&) {}, 0},
        {"the leaf moves twice", [](Chain& c) {
             c.leaf.transform().SetLocalPosition({1, 0, 0});
             c.leaf.transform().SetLocalPosition({2, 0, 0});
         }, 1},
        {"the root moves", [](Chain& c) { c.root.transform().SetLocalPosition({0, 1, 0}); }, 1},
        {"the middle is dirty, then the root moves", [](Chain& c) {
             c.middle.transform().SetLocalScale(Vec3(2));
             c.root.transform().SetLocalPosition({0, 1, 0});
         }, 1},
        {"the leaf changes parent", [](Chain& c) { c.leaf.SetParent(&c.root); }, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Chain c;
        c.mirror.Watch(c.leaf.transform(), c.queue);
        c.leaf.transform().localToWorld();
        test.move(c);
        EXPECT_EQ(c.Take(), test.listed);
        // Taken and read, the next move of any ancestor is heard again.
        c.root.transform().SetLocalPosition({5, 5, 5});
        EXPECT_EQ(c.Take(), 1);
    }
}

// Only its own entry goes: a watcher listed before it, and the one listed again in a later
// queue, keep theirs.
TEST(TransformWatcher, AWatcherThatStopsLeavesItsQueue) {
    Chain c;
    Mirror other;
    other.Watch(c.middle.transform(), c.queue);
    c.mirror.Watch(c.leaf.transform(), c.queue);
    c.leaf.transform().localToWorld();
    c.middle.transform().SetLocalPosition({1, 0, 0});
    ASSERT_EQ(c.queue.size(), 2u);
    c.mirror.Unwatch();
    EXPECT_EQ(c.queue[0], &other);
    EXPECT_EQ(c.queue[1], nullptr);
    EXPECT_FALSE(c.mirror.listed());
    EXPECT_EQ(c.Take(), 1);

    c.mirror.Watch(c.leaf.transform(), c.queue);
    c.leaf.transform().SetLocalPosition({2, 0, 0});
    c.middle.transform().SetLocalPosition({2, 0, 0});
    ASSERT_EQ(c.queue.size(), 2u);
    other.Unwatch();
    EXPECT_EQ(c.queue[0], &c.mirror);
    EXPECT_EQ(c.queue[1], nullptr);
    c.leaf.transform().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(c.Take(), 1);
}
