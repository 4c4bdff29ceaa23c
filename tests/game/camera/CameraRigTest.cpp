/*
 * Checks the camera rig in a running test game: its pose under the truck's rotator in the menu,
 * single steps of its follow states, the shakes on its pivot, and the screen metrics of the
 * camera. The follow tests detach the rig, give it a target of their own, set the state by hand
 * and then advance the game, so the truck's motion plays no part. The rig and the camera are
 * reached through static instances, so a TestGame has to be constructed before either is read.
 * Where a case must not inherit the last one's state, the loop builds a new game.
 */
#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/flow/GameManager.h"
#include "game/truck/Player.h"
#include "support/TestGame.h"

using game::CameraHolder;
using testing_support::TestGame;

namespace {

// Compares axis by axis, so a failure shows which one is off; the tolerance holds for each axis
// and not for the distance.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The rig detached and standing at `at`, following a target object of its own placed at `targetAt`.
engine::Transform& DetachWithTarget(TestGame& game, engine::Vec3 at, engine::Vec3 targetAt) {
    CameraHolder& rig = *CameraHolder::instance;
    rig.gameObject().SetParent(nullptr, true);
    rig.transform().SetPosition(at);
    // Each call adds another object, and the rig then points to the newest. The scene keeps the
    // object, the rig holds a pointer to it.
    engine::Transform& target = game.scene().CreateObject("Target").transform();
    target.SetPosition(targetAt);
    rig.target = &target;
    return target;
}

}  // namespace

TEST(CameraRig, TheMenuSwitchLeavesTheRigInItsStartPoseUnderTheRotator) {
    TestGame game;
    CameraHolder& rig = *CameraHolder::instance;
    game::Player& truck = *game.links().player;
    truck.transform().SetPosition({1.5f, 0, 30});  // wherever the last level left it
    game.gameManager().SwitchToMainMenu();

    EXPECT_EQ(rig.state, CameraHolder::State::None);
    EXPECT_EQ(rig.target, &truck.transform());
    EXPECT_EQ(rig.transform().parent(), truck.camRotator);
    // Both sides are read after the switch, so this holds wherever the switch leaves the truck.
    ExpectNear(rig.transform().position(), truck.transform().position() + rig.excess);
    ExpectNear(rig.transform().eulerAngles(), rig.StartAngles(), 1e-3f);

    // Behind the menu the rotator turns toward 4.25 degrees and swings the rig with it.
    const engine::Vec3 local = rig.transform().localPosition();
    // Local and world positions are both kept: if the first stays and the second changes, the
    // motion comes from the rotator and not from the rig itself.
    const engine::Vec3 world = rig.transform().position();
    game.Seconds(1);
    EXPECT_GT(truck.camRotator->eulerAngles().y, 4);
    ExpectNear(rig.transform().localPosition(), local);
    EXPECT_LT(rig.transform().position().x, world.x - 0.1f) << "turning the rotator swings the rig behind it";
}

TEST(CameraRig, TheGlideClosesTheRestOfTheDistanceToAZoneFarEnoughAhead) {
    struct Case {
        float targetAhead, movedTo;  // the rig starts at z = 100
    };
    TestGame game;
    CameraHolder& rig = *CameraHolder::instance;
    // Fixed here so that the expected numbers don't depend on the authored tuning. Without the
    // stopping distance of 12, a target 12 ahead would pull the rig 1.2 forward to 101.2 instead
    // of leaving it at 100.
    rig.zoneFollowSmoothKoef = 0.9f;
    rig.mZoneExcess = {0, 0, 12};
    const Case cases[] = {
        {20, 102},  // 20 behind: it keeps 18 of them and moves 2 forward
        {12, 100},  // just at the stopping distance
        {5, 100},   // closer than it
        {-8, 100},  // behind the rig
    };
    for (const Case& c : cases) {
        // Placed anew for each case, since the first one leaves the rig at 102. The target is also
        // off in x and y, yet the rig must keep 1 and 7: the glide works along z alone.
        DetachWithTarget(game, {1, 7, 100}, {3, 0, 100 + c.targetAhead});
        rig.state = CameraHolder::State::FollowMultiplierZone;
        game.Steps(1);
        ExpectNear(rig.transform().position(), {1, 7, c.movedTo});
    }
}

TEST(CameraRig, FollowingATargetSmoothsOnlyTheSidewaysPosition) {
    for (const bool smooth : {true, false}) {
        TestGame game;
        CameraHolder& rig = *CameraHolder::instance;
        rig.smoothCamera = smooth;
        DetachWithTarget(game, {0, 5, 0}, {2, 1, 40});
        rig.state = CameraHolder::State::FollowTarget;
        game.Steps(1);
        const float k = smooth ? rig.smoothKoef : rig.rigidKoef;
        // From x = 0 toward 2 the rig covers the share k in one step, while y and z take their
        // final values at once. Note that excess.z is subtracted here, whereas the menu pose adds
        // the whole excess.
        ExpectNear(rig.transform().position(), {2 * k, 1 + rig.excess.y, 40 - rig.excess.z});
    }
}

// The target stands far off, so any following would show within five steps. With no parent to
// carry it, the rig must stay exactly where it was put.
TEST(CameraRig, StandingOrRidingTheRigDoesNotMoveItself) {
    for (const CameraHolder::State state : {CameraHolder::State::None, CameraHolder::State::Stand}) {
        TestGame game;
        CameraHolder& rig = *CameraHolder::instance;
        DetachWithTarget(game, {0, 5, 0}, {2, 1, 40});
        rig.state = state;
        game.Steps(5);
        ExpectNear(rig.transform().position(), {0, 5, 0});
    }
}

TEST(CameraRig, ShakesAreLoggedAndPlayedOnThePivotWhichComesBackToRest) {
    struct Case {
        void (CameraHolder::*shake)();
        const char* line;
        const char* clip;
    };
    const Case cases[] = {{&CameraHolder::SmallShake, "<color=yellow>Small Shake</color>", "SmallShake"},
                          {&CameraHolder::BigShake, "<color=yellow>Big Shake</color>", "BigShake"}};
    for (const Case& c : cases) {
        TestGame game;
        CameraHolder& rig = *CameraHolder::instance;
        // Read before the shake starts, because the clip moves the pivot itself.
        const engine::Vec3 rest = rig.pivot->localPosition();
        // Emptied so that the count of 1 below covers this shake's line alone.
        game.log().Clear();
        (rig.*c.shake)();
        EXPECT_EQ(game.log().Count(c.line), 1);
        EXPECT_EQ(rig.animator->currentClip(), c.clip);
        game.Frames(5);
        EXPECT_GT(glm::length(rig.pivot->localPosition() - rest), 1e-3f) << "the pivot shakes";
        // Both clips must have ended by now, five frames and a second after the start.
        game.Seconds(1);
        EXPECT_FALSE(rig.animator->isPlaying());
        ExpectNear(rig.pivot->localPosition(), rest);
    }
}

TEST(CameraRig, CamMetricsSpanTheOrthographicSizeOnThisScreen) {
    TestGame game;
    game::Cam& cam = *game::Cam::instance;
    engine::Display& display = game.scene().display;
    display.width = 540;
    display.height = 960;
    // The metrics are stored values, so they have to be worked out again after the display is
    // changed. With a size of 5, a 540 x 960 screen gives a world height of 10 and a width of
    // 5.625.
    cam.CalculateVariables();
    const float size = cam.camera->orthographicSize;
    EXPECT_FLOAT_EQ(cam.screenAspectRatio, 960.0f / 540.0f);
    EXPECT_FLOAT_EQ(cam.worldHeight, 2 * size);
    EXPECT_FLOAT_EQ(cam.worldHalfHeight, size);
    EXPECT_FLOAT_EQ(cam.worldWidth, 2 * size * 540 / 960);
    EXPECT_FLOAT_EQ(cam.worldHalfWidth, cam.worldWidth * 0.5f);
    EXPECT_FLOAT_EQ(cam.RightSide() - cam.LeftSide(), cam.worldWidth);
    EXPECT_FLOAT_EQ(cam.TopOfScreen() - cam.BottomOfScreen(), cam.worldHeight);

    display.width = 1080;  // a later change of the screen is not followed
    EXPECT_FLOAT_EQ(cam.worldWidth, 2 * size * 540 / 960);
    // Unlike the stored width, this method reads the display afresh and gives about 0.89.
    EXPECT_FLOAT_EQ(cam.ScreenAspectRation(), 960.0f / 1080.0f);
}
