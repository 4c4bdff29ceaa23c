/*
 * Exercises the touch receiver through its two sign helpers, the press it remembers between
 * ClickStart and ClickEnd, and its scale from pixels to world units. The sign test needs no game.
 * The other two build a TestGame, attach a receiver to a fresh element with MakeReceiver, and call
 * its handlers directly instead of sending input events through the UI.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/scene/GameSceneContext.h"
#include "game/scene/TruckBuilder.h"
#include "game/truck/ClickReceiver.h"
#include "game/truck/TruckDriving.h"

using game::ClickReceiver;
using testing_support::TestGame;

namespace {

// A receiver on an element of its own in the running game, tuned from the authored scene.
ClickReceiver& MakeReceiver(TestGame& game) {
    const toml::table root = toml::parse_file(testing_support::SourceAssetsFolder() + "/scene.toml").table();
    game::ConfigReader config(root, "scene.toml");
    game::GameSceneContext ctx{game.scene(), game.assets(), config, config, {}};
    engine::GameObject& element = game.scene().CreateObject("Drag Area");
    ClickReceiver& receiver = game::AddClickReceiver(ctx, element);
    EXPECT_TRUE(config.ok()) << config.error();
    game.Frames(1);  // told it runs at the next frame start
    return receiver;
}

}  // namespace

TEST(ClickReceiver, ZeroMatchesEitherSignButIsNeverOpposite) {
    struct Case {
        float a, b;
        bool equal, opposite;
    };
    // In these rows exactly one of the two flags holds. A pair is opposite when one number is
    // above zero and the other below, as with 3 and -5, so 0 with -5 counts as equal.
    const Case cases[] = {
        {0, 5, true, false}, {0, -5, true, false}, {0, 0, true, false}, {3, 5, true, false},
        {-3, -5, true, false}, {3, -5, false, true}, {-3, 5, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClickReceiver::EqualSign(c.a, c.b), c.equal) << c.a << ", " << c.b;
        EXPECT_EQ(ClickReceiver::OppositeSigns(c.a, c.b), c.opposite) << c.a << ", " << c.b;
    }
}

TEST(ClickReceiver, APressIsRememberedUntilItsRelease) {
    TestGame game;
    ClickReceiver& receiver = MakeReceiver(game);
    receiver.ClickEnd();  // a release without a press
    EXPECT_FALSE(receiver.IsTouching());
    EXPECT_EQ(receiver.InputX(), 0);

    // The pointer has to be down at this spot before ClickStart, which takes its anchor from the
    // pointer's current position.
    game.Press(120, 640);
    receiver.ClickStart();
    EXPECT_TRUE(receiver.IsTouching());
    EXPECT_EQ(receiver.AnchorPos(), engine::Vec2(120, 640));
    receiver.Drag();
    EXPECT_TRUE(receiver.IsTouching()) << "dragging does nothing";
    receiver.ClickEnd();
    EXPECT_FALSE(receiver.IsTouching());

    receiver.ClickStart();
    receiver.gameObject().SetActive(false);
    EXPECT_FALSE(receiver.IsTouching()) << "switching the element off ends the press";
}

TEST(ClickReceiver, ThePixelScaleFollowsTheScreenWidthOfItsActivationOnly) {
    TestGame game;
    game.scene().display.width = 540;
    ClickReceiver& receiver = MakeReceiver(game);
    const float reach = truck_testing::Authored("clickReceiver.maxSawPosX");
    EXPECT_FLOAT_EQ(receiver.UnitsPerPixel(), reach / 540 * 4);

    game.scene().display.width = 1080;
    // Running a frame after the resize does not refresh the scale. Switching the element off and
    // on does, and going from 540 to 1080 pixels halves it.
    game.Frames(1);
    EXPECT_FLOAT_EQ(receiver.UnitsPerPixel(), reach / 540 * 4);
    receiver.gameObject().SetActive(false);
    receiver.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(receiver.UnitsPerPixel(), reach / 1080 * 4);
}
