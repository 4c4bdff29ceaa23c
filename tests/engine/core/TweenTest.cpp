/*
 * Runs the tween system inside a bare Scene with hand-picked frame times. The easing table calls
 * Evaluate directly; the other tests start tweens through scene.tweens, advance them with
 * Scene::Frame, then read what the callbacks recorded, the target's transform or the number of
 * live tweens. Since the frame times are chosen, the value due after each frame can be worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

TEST(Tween, EasingCurvesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Times outside 0 to 1 are clamped, so Linear gives 0 at -1 and 1 at 2. OutBack at 0.5 is 1 -
    // 0.3376975 + 0.425395 = 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, -1, 0},
        {Ease::Linear, 2, 1},
        {Ease::OutSine, 0, 0},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::OutSine, 1, 1},
        // 1 + c3 (t - 1)^3 + c1 (t - 1)^2 with c1 = 1.70158, c3 = c1 + 1: overshoots, ends at 1
        {Ease::OutBack, 0, 0},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 0.8f, 1.0464506f},
        {Ease::OutBack, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Tween, ValueTweenUpdatesEachFrameThenCompletesOnceAfterItsLastUpdate) {
    Scene scene;
    GameObject& object = scene.CreateObject("object");
    std::vector<float> seen;
    int completions = 0;
    scene.tweens.Value(&object, 0, 10, 1).OnUpdate([&](float v) { seen.push_back(v); }).OnComplete([&] {
        ++completions;
        // Checked inside the callback, so the final value must already have been delivered when
        // completion runs.
        EXPECT_EQ(seen.size(), 4u);
    });
    // Four frames fill the one-second tween with 2.5, 5, 7.5 and 10; the two extra frames would
    // reveal a repeated update or completion.
    for (int i = 0; i < 6; ++i) scene.Frame(0.25f);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0], 2.5f);
    EXPECT_FLOAT_EQ(seen[1], 5);
    EXPECT_FLOAT_EQ(seen[3], 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene.tweens.Count(), 0u);
}

TEST(Tween, TransformTweenStartsFromWhereTheObjectIsWhenItBegins) {
    Scene scene;
    GameObject& object = scene.CreateObject("object");
    scene.tweens.LocalPosition(&object, {0, 4, 0}, 1).SetDelay(0.1f);
    object.transform().SetLocalPosition({2, 0, 0});  // moved after the tween was made

    scene.Frame(0.05f);
    EXPECT_EQ(object.transform().localPosition(), Vec3(2, 0, 0));  // still in its delay
    scene.Frame(0.3f);                                             // 0.25 s past the delay
    const Vec3 p = object.transform().localPosition();
    // A quarter of the way from (2, 0, 0) to (0, 4, 0): x = 2 - 0.25 * 2 and y = 0.25 * 4.
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    EXPECT_NEAR(p.y, 1, 1e-5f);
    // Brings the time past the delay to 1.15 s, longer than the tween, which must still end
    // exactly on its target.
    for (int i = 0; i < 3; ++i) scene.Frame(0.3f);
    EXPECT_EQ(object.transform().localPosition(), Vec3(0, 4, 0));
}

TEST(Tween, StandsStillWhileTheGameIsPaused) {
    Scene scene;
    GameObject& object = scene.CreateObject("object");
    float last = -1;
    bool completed = false;
    scene.tweens.Value(&object, 0, 1, 0.5f).OnUpdate([&](float v) { last = v; }).OnComplete([&] {
        completed = true;
    });
    scene.Frame(0.25f);
    scene.time.timeScale = 0;
    // Five seconds of unscaled time, ten times the tween's length, must leave it at its halfway
    // value.
    for (int i = 0; i < 20; ++i) scene.Frame(0.25f);
    EXPECT_FLOAT_EQ(last, 0.5f);
    EXPECT_FALSE(completed);
    scene.time.timeScale = 1;
    scene.Frame(0.25f);
    EXPECT_TRUE(completed);
}

TEST(Tween, CancellingStopsWithoutCompletion) {
    Scene scene;
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    int completions = 0;
    auto count = [&] { ++completions; };
    scene.tweens.Scale(&a, Vec3(2), 1).OnComplete(count);
    // A second tween on the same object: Cancel has to drop both.
    scene.tweens.LocalX(&a, 3, 1).OnComplete(count);
    scene.tweens.LocalX(&b, 3, 1).OnComplete(count);
    scene.Frame(0.25f);
    const Vec3 partScale = a.transform().localScale();

    scene.tweens.Cancel(&a);
    EXPECT_FALSE(scene.tweens.IsTweening(&a));
    EXPECT_TRUE(scene.tweens.IsTweening(&b));
    // Takes b's tween to 1.25 s, past its end, while a's scale must stay partly changed.
    for (int i = 0; i < 4; ++i) scene.Frame(0.25f);
    EXPECT_EQ(a.transform().localScale(), partScale);
    EXPECT_EQ(completions, 1);  // only b's

    scene.tweens.Value(&a, 0, 1, 1).OnComplete(count);
    scene.tweens.Value(&b, 0, 1, 1).OnComplete(count);
    scene.tweens.CancelAll();
    for (int i = 0; i < 5; ++i) scene.Frame(0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene.tweens.Count(), 0u);
}

TEST(Tween, DestroyingTheTargetEndsItsTweens) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    scene.tweens.LocalPosition(&child, {1, 1, 1}, 1);
    scene.Frame(0.1f);
    // The tween targets the child, which goes with its parent without being destroyed by name.
    scene.Destroy(parent);
    scene.Frame(0.1f);  // under AddressSanitizer a stale target would show here
    EXPECT_EQ(scene.tweens.Count(), 0u);
}
