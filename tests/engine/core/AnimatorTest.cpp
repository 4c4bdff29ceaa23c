/*
 * Plays keyframe clips through an Animator and checks the pose or colour after chosen amounts of
 * time. A test registers a clip with AddClip, starts it with SetTrigger and then moves time on
 * with Scene::Frame, so the order of these calls matters. Poses are read back from the Transform,
 * while colours arrive through the colorSink callback. Expected values are worked out by hand from
 * the two keys around the current clip time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

// Half a second up to (0, 1, 0), turned 90 degrees about y and doubled in size.
AnimationClip Rise() {
    AnimationClip clip;
    // Each key is a time in seconds and a value. The clip is not marked relative, so these are the
    // poses themselves and not offsets.
    clip.position.keys = {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}};
    clip.rotation.keys = {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}};
    clip.scale.keys = {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
    return clip;
}

// Offsets around the rest pose that end where they began.
AnimationClip Shake() {
    AnimationClip clip;
    clip.relative = true;
    clip.returnToRest = true;
    // A path of child names below the animator's own object, separated by slashes.
    clip.target = "Pivot/Cam";
    // The last key still holds an offset of 0.05 in x, so the exact landing on the rest pose comes
    // from returnToRest and not from the keys.
    clip.position.keys = {{0, {0, 0, 0}}, {0.1f, {0.2f, 0, 0}}, {0.2f, {-0.2f, 0.1f, 0}}, {0.3f, {0.05f, 0, 0}}};
    return clip;
}

// Members are initialised in the order they are declared, so the scene must come before the object
// made in it, and the object before its animator. The zero-length frame lets the new component
// begin without moving time on.
struct Rig {
    Rig() : object(scene.CreateObject("rig")), animator(object.AddComponent<Animator>()) { scene.Frame(0); }
    Scene scene;
    GameObject& object;
    Animator& animator;
};

}  // namespace

TEST(Animator, TriggerPlaysItsClipAndEndsAtTheEndPoseAtTheEndTime) {
    Rig rig;
    rig.animator.AddClip("Rise", Rise());
    rig.animator.SetTrigger("Rise");
    EXPECT_TRUE(rig.animator.isPlaying());
    EXPECT_EQ(rig.animator.currentClip(), "Rise");

    // Half of the 0.5 s clip, so each linear track is half-way between its two keys.
    rig.scene.Frame(0.25f);
    Transform& t = rig.object.transform();
    ExpectVec(t.localPosition(), {0, 0.5f, 0});
    ExpectVec(t.localEulerAngles(), {0, 45, 0});
    ExpectVec(t.localScale(), {1.5f, 1.5f, 1.5f});

    // Now at 0.45 s, just short of the end, so the clip must still be running.
    rig.scene.Frame(0.2f);
    EXPECT_TRUE(rig.animator.isPlaying());
    rig.scene.Frame(0.1f);  // past the end: the end pose exactly, not the pose at 0.55 s
    EXPECT_FALSE(rig.animator.isPlaying());
    EXPECT_EQ(rig.animator.currentClip(), "");
    ExpectVec(t.localPosition(), {0, 1, 0});
    ExpectVec(t.localEulerAngles(), {0, 90, 0});
    ExpectVec(t.localScale(), {2, 2, 2});
}

TEST(Animator, FollowsScaledGameTimeAndHoldsWhileDisabled) {
    Rig rig;
    rig.animator.AddClip("Rise", Rise());
    rig.animator.SetTrigger("Rise");
    rig.scene.time.timeScale = 0;
    rig.scene.Frame(0.2f);
    EXPECT_FLOAT_EQ(rig.animator.clipTime(), 0);
    // At half speed a 0.2 s frame moves the clip by 0.1 s, a fifth of its length, which puts y at
    // 0.2.
    rig.scene.time.timeScale = 0.5f;
    rig.scene.Frame(0.2f);
    EXPECT_NEAR(rig.animator.clipTime(), 0.1f, 1e-6f);
    ExpectVec(rig.object.transform().localPosition(), {0, 0.2f, 0});

    // While disabled the animator must neither advance its clip nor write the transform, or it
    // would overwrite the position set on the next line.
    rig.animator.SetEnabled(false);
    rig.object.transform().SetLocalPosition({5, 5, 5});  // a tween owns the object meanwhile
    rig.scene.Frame(0.2f);
    EXPECT_NEAR(rig.animator.clipTime(), 0.1f, 1e-6f);
    ExpectVec(rig.object.transform().localPosition(), {5, 5, 5});
}

TEST(Animator, RelativeClipOnANamedChildReturnsToItsRestPose) {
    Rig rig;
    GameObject& pivot = rig.scene.CreateObject("Pivot", &rig.object);
    GameObject& cam = rig.scene.CreateObject("Cam", &pivot);
    cam.transform().SetLocalPosition({0, 3, -10});
    rig.animator.AddClip("SmallShake", Shake());
    rig.animator.SetTrigger("SmallShake");
    // At 0.1 s the offset is exactly the second key, 0.2 in x, added to the rest position.
    rig.scene.Frame(0.1f);
    ExpectVec(cam.transform().localPosition(), {0.2f, 3, -10});
    ExpectVec(rig.object.transform().localPosition(), {0, 0, 0});

    // A second shake mid-way starts from the rest pose, not from the shaken one.
    rig.scene.Frame(0.05f);
    // At 0.15 s the camera is at y = 3.05. Triggering again puts it back at 3 at once, before
    // another frame runs; taking the shaken pose as the new rest would make the camera drift with
    // each shake.
    rig.animator.SetTrigger("SmallShake");
    ExpectVec(cam.transform().localPosition(), {0, 3, -10});
    rig.scene.Frame(0.25f);
    ExpectVec(cam.transform().localPosition(), {-0.075f, 3.05f, -10});  // half-way from key 0.2 s to 0.3 s
    // This brings the second shake to 0.35 s, past its last key at 0.3 s.
    rig.scene.Frame(0.1f);
    EXPECT_FALSE(rig.animator.isPlaying());
    ExpectVec(cam.transform().localPosition(), {0, 3, -10});
}

TEST(Animator, ColourAndAlphaTracksCallTheSink) {
    Rig rig;
    std::vector<Color> seen;
    rig.animator.colorSink = [&](Color c) { seen.push_back(c); };
    rig.animator.restColor = {1, 1, 1, 1};

    AnimationClip flash;
    flash.color.keys = {{0, {1, 1, 1, 1}}, {0.2f, {1, 0, 0, 1}}};
    flash.alpha.keys = {{0, 1}, {0.2f, 0.5f}};
    flash.returnToRest = true;
    rig.animator.AddClip("Danger", flash);
    rig.animator.SetTrigger("Danger");
    rig.scene.Frame(0.1f);
    // Also guards back() on the next line, which needs a non-empty vector.
    ASSERT_GE(seen.size(), 2u);
    // Half-way through, green and blue have dropped from 1 to 0.5, and the separate alpha track is
    // at 0.75 between 1 and 0.5.
    ExpectColor(seen.back(), {1, 0.5f, 0.5f, 0.75f});
    rig.scene.Frame(0.2f);
    ExpectColor(seen.back(), {1, 1, 1, 1});  // back to rest

    AnimationClip fade;  // alpha alone keeps the rest colour's channels
    fade.alpha.keys = {{0, 1}, {0.2f, 0}};
    rig.animator.AddClip("Fade", fade);
    rig.animator.SetTrigger("Fade");
    // Past the 0.2 s end. This clip does not set returnToRest, so the final alpha of 0 stays,
    // unlike the flash above.
    rig.scene.Frame(0.3f);
    ExpectColor(seen.back(), {1, 1, 1, 0});
}

TEST(Animator, EaseShapesEachSegmentAndKeysAreSorted) {
    struct Case {
        Ease ease;
        float expectedY;  // half-way through the 0 -> 1 segment
    };
    // The values are each curve at its midpoint. OutSine gives sin(45 degrees) = 0.70711, and
    // OutBack runs past its target before settling, so 1.0877 is above the end key on purpose.
    for (const Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::OutSine, 0.70711f}, Case{Ease::OutBack, 1.0877f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Rig rig;
        AnimationClip clip;
        // Given out of order on purpose. Sorted by time, y goes 0, 1, 0 at 0, 1 and 2 s, so 0.5 s
        // is half-way up the first segment.
        clip.position.keys = {{1, {0, 1, 0}}, {0, {0, 0, 0}}, {2, {0, 0, 0}}};
        clip.position.ease = c.ease;
        rig.animator.AddClip("Go", clip);
        rig.animator.SetTrigger("Go");
        rig.scene.Frame(0.5f / 2);
        rig.scene.Frame(0.5f / 2);
        EXPECT_NEAR(rig.object.transform().localPosition().y, c.expectedY, 1e-3f);
    }
}

TEST(Animator, UnknownTriggerOrMissingChildIsALogLine) {
    LogCapture log;
    Rig rig;
    rig.animator.SetTrigger("BigShake");
    EXPECT_FALSE(rig.animator.isPlaying());
    EXPECT_TRUE(log.Contains("Animator on \"rig\": no clip for trigger \"BigShake\"."));

    // The clip is known this time, but the rig has no children, so its target path leads nowhere
    // and the trigger must leave the animator idle.
    rig.animator.AddClip("SmallShake", Shake());
    rig.animator.SetTrigger("SmallShake");
    EXPECT_FALSE(rig.animator.isPlaying());
    EXPECT_TRUE(log.Contains("Animator on \"rig\": no child \"Pivot/Cam\" to animate."));
}
