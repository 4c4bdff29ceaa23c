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

TEST(TransformWatcher, AWatcherThatStopsLeavesItsQueue) {
    Chain c;
    c.mirror.Watch(c.leaf.transform(), c.queue);
    c.leaf.transform().SetLocalPosition({1, 0, 0});
    ASSERT_EQ(c.queue.size(), 1u);
    c.mirror.Unwatch();
    EXPECT_EQ(c.queue[0], nullptr);
    EXPECT_FALSE(c.mirror.listed());
    c.leaf.transform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(c.Take(), 0);
}
