// The smallest drags: a finger that creeps less than a tenth of a pixel per physics step counts
// as still, anything more steers, in proportion to the shaped drag. (A window of the reference
// width of 540 pixels, so a pixel of the window is a pixel of the rule.)
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/flow/GameSettings.h"
#include "game/truck/TruckDriving.h"

using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

TEST(Steering, OnlyADragOfATenthOfAPixelOrLessPerStepCountsAsStill) {
    constexpr float kX = 270, kY = 800;
    for (const float drag : {0.05f, 0.2f, 0.5f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << drag << " pixels in one step");
        TestGame game;
        ASSERT_EQ(game.scene().display.width, 540);
        Player& truck = StartLevel(game);
        game.Press(kX, kY);
        game.Frames(1);
        SetLateralVelocity(truck, 0);
        game.Drag(kX + drag, kY);
        game.Steps(1);
        const float dx = (kX + drag) - kX;  // as the pointer's floats give it
        const float expected =
            dx > 0.1f ? std::min(std::pow(dx, 1.15f) * truck.strafeAcceleration * game.settings().inputSensitivity, truck.maxStrafe)
                      : 0.0f;
        EXPECT_NEAR(Velocity(truck).x, expected, 1e-4f);
        if (dx > 0.1f) EXPECT_GT(Velocity(truck).x, 0) << "the truck steers";
    }
}
