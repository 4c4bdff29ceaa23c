// The smallest drags: a finger that creeps a tenth of a pixel or less per physics step counts as
// still, anything more steers. The window has the reference width of 540 pixels, so a pixel of
// the window is a pixel of the rule.
#include <gtest/gtest.h>

#include "game/truck/TruckDriving.h"

using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

TEST(Steering, OnlyADragOfATenthOfAPixelOrLessPerStepCountsAsStill) {
    constexpr float kX = 270, kY = 800;
    const struct {
        float pixels;  // moved within one physics step
        bool steers;
    } cases[] = {{0.05f, false}, {0.2f, true}, {0.5f, true}, {1.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels in one step");
        TestGame game;
        ASSERT_EQ(game.scene().display.width, 540);
        Player& truck = StartLevel(game);
        game.Press(kX, kY);
        game.Frames(1);
        SetLateralVelocity(truck, 0);
        game.Drag(kX + c.pixels, kY);
        game.scene().Frame(game.scene().time.fixedDeltaTime);  // exactly one physics step
        if (c.steers)
            EXPECT_GT(Velocity(truck).x, 0);
        else
            EXPECT_EQ(Velocity(truck).x, 0);
    }
}
