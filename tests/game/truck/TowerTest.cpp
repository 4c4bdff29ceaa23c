/*
 * Builds and takes apart the truck's tower of boxes through TakeBoxToStack and LoseBox, then
 * checks the parent links, the boxes list and the local positions. The tower hangs together from
 * the bottom: the newest box sits under TowerBasePoint and carries the earlier ones as nested
 * children, so moving or turning it moves everything above. The boxes list therefore runs from top
 * to bottom, with the bottom box at the back. Tests that need a settled tower let the slide time
 * pass after each change, while others interrupt a slide on purpose.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/truck/TruckDriving.h"

using game::Box;
using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

// A box of the truck's colour lying well ahead, out of the truck's way.
Box& RoadBox(TestGame& game, float z = 40) { return truck_testing::RoadBox(game, {1, 0, z}); }

// Seconds one rise or drop of the tower takes; callers add 0.02 s so that the slide has surely
// ended before exact positions are checked.
float Slide(TestGame& game) { return game.settings().boxTakingTime; }

void ExpectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Tower, EachBoxStartsBelowTheBottomOneAndLiftsTheTowerOntoTheFork) {
    TestGame game;
    Player& truck = StartLevel(game);
    Box& road = RoadBox(game);
    const float h = road.size.y;

    truck.TakeBoxToStack(road);
    ASSERT_EQ(truck.boxes.size(), 1u);
    Box& first = *truck.boxes.back();
    EXPECT_EQ(truck.BottomBox(), &first);
    EXPECT_EQ(first.state, Box::State::InStack);
    EXPECT_EQ(first.gameColor, road.gameColor);
    EXPECT_FALSE(first.coll->enabled());
    EXPECT_EQ(first.transform().parent(), truck.TowerBasePoint());
    // With nothing above it, the first box starts one plain height down; the factor 1.2 applies
    // only between two tower boxes.
    ExpectNear(first.transform().localPosition(), {0, -h, 0});
    EXPECT_EQ(road.state, Box::State::GoingToStack);
    EXPECT_EQ(road.transform().parent(), &first.transform()) << "the road box flies into the new tower box";

    game.GameSeconds(Slide(game) + 0.02f);
    ExpectNear(first.transform().localPosition(), engine::Vec3(0));
    EXPECT_FALSE(road.gameObject().activeSelf()) << "the road box vanishes once it arrives";
    EXPECT_EQ(road.transform().parent(), nullptr);

    Box& road2 = RoadBox(game, 44);
    truck.TakeBoxToStack(road2);
    ASSERT_EQ(truck.boxes.size(), 2u);
    Box& second = *truck.boxes.back();
    EXPECT_EQ(truck.BottomBox(), &second);
    // The first box rests at 0, so the second starts at 0 - 1.2h; hung on it at +1.2h, the first
    // has not jumped.
    ExpectNear(second.transform().localPosition(), {0, -1.2f * h, 0});
    EXPECT_EQ(first.transform().parent(), &second.transform());
    EXPECT_EQ(first.boxBelow, &second);
    EXPECT_EQ(second.boxAbove, &first);
    EXPECT_EQ(second.boxBelow, nullptr);

    game.GameSeconds(Slide(game) + 0.02f);
    ExpectNear(second.transform().localPosition(), engine::Vec3(0));
    ExpectNear(first.transform().localPosition(), {0, 1.2f * h, 0});
}

TEST(Tower, ABoxTakenDuringARiseGoesBelowWhereTheRiseStopped) {
    TestGame game;
    Player& truck = StartLevel(game);
    truck.TakeBoxToStack(RoadBox(game));
    Box& first = *truck.boxes.back();
    const float h = first.size.y;

    game.Frames(3);  // about half of the rise
    const engine::Vec3 stopped = first.transform().localPosition();
    // Both bounds make sure the rise is really under way; at either end the next check could not
    // tell an interrupted rise from a finished or unstarted one.
    ASSERT_GT(stopped.y, -h + 0.01f);
    ASSERT_LT(stopped.y, -0.01f);

    truck.TakeBoxToStack(RoadBox(game, 44));
    Box& second = *truck.boxes.back();
    // The start follows the first box's current height: stopped at -0.5h, for example, it would
    // put the second at -1.7h.
    ExpectNear(second.transform().localPosition(), {0, stopped.y - 1.2f * h, 0});

    game.GameSeconds(Slide(game) + 0.02f);
    ExpectNear(second.transform().localPosition(), engine::Vec3(0));
    // The first rise is not resumed: the first box rides on the second, 1.2 heights up.
    ExpectNear(first.transform().localPosition(), {0, 1.2f * h, 0});
}

TEST(Tower, LosingTheBottomBoxDropsTheRestOntoTheFork) {
    TestGame game;
    Player& truck = StartLevel(game);
    for (int i = 0; i < 3; ++i) {
        truck.TakeBoxToStack(RoadBox(game, 40.0f + 4.0f * static_cast<float>(i)));
        game.GameSeconds(Slide(game) + 0.02f);
    }
    Box& top = *truck.boxes[0];
    Box& middle = *truck.boxes[1];
    Box& bottom = *truck.boxes[2];
    const float h = top.size.y;
    // Kept in world space, because losing the bottom box changes the parent and with it the
    // meaning of the local position.
    const engine::Vec3 middleWorld = middle.transform().position();

    truck.LoseBox();
    EXPECT_EQ(truck.BottomBox(), &middle);
    EXPECT_EQ(truck.boxes, (std::vector<Box*>{&top, &middle}));
    EXPECT_FALSE(bottom.gameObject().activeSelf()) << "the lost box goes straight back to its pool";
    EXPECT_EQ(middle.transform().parent(), truck.TowerBasePoint());
    // The new parent must not move the box: it still stands 1.2h above the fork, and the drop
    // starts from there.
    ExpectNear(middle.transform().position(), middleWorld);
    EXPECT_EQ(top.transform().parent(), &middle.transform());

    game.GameSeconds(Slide(game) * 0.5f);
    // Loose bounds on both sides show a drop in progress without relying on its exact curve.
    EXPECT_LT(middle.transform().localPosition().y, 1.2f * h - 0.05f);
    EXPECT_GT(middle.transform().localPosition().y, 0.05f);
    game.GameSeconds(Slide(game) * 0.5f + 0.02f);
    ExpectNear(middle.transform().localPosition(), engine::Vec3(0));

    // No wait between these two, so the last box is lost while its own drop has just begun.
    truck.LoseBox();
    truck.LoseBox();
    EXPECT_EQ(truck.BottomBox(), nullptr);
    EXPECT_TRUE(truck.boxes.empty());
}

TEST(Tower, APooledTowerBoxNeverStartsWithLinksOfAnEarlierTower) {
    TestGame game;
    Player& truck = StartLevel(game);
    for (int i = 0; i < 3; ++i) truck.TakeBoxToStack(RoadBox(game, 40.0f + 4.0f * static_cast<float>(i)));
    game.gameManager().SwitchToMainMenu();  // the tower goes back to the pool, links and all
    EXPECT_TRUE(truck.boxes.empty());
    EXPECT_EQ(truck.BottomBox(), nullptr);

    StartLevel(game);
    for (int i = 0; i < 3; ++i) {
        truck.TakeBoxToStack(RoadBox(game, 40.0f + 4.0f * static_cast<float>(i)));
        // Each new box is the bottom one at this moment, so a link left from the earlier tower
        // would show here.
        EXPECT_EQ(truck.BottomBox()->boxBelow, nullptr);
    }
    EXPECT_EQ(truck.boxes.front()->boxAbove, nullptr);
}

TEST(Tower, EveryTowerBoxLeansByTheTiltAgainstTheOneBelow) {
    TestGame game;
    Player& truck = StartLevel(game);
    for (int i = 0; i < 3; ++i) truck.TakeBoxToStack(RoadBox(game, 40.0f + 4.0f * static_cast<float>(i)));
    truck.towerTilt = 0.8f;
    game.Steps(1);  // no sideways motion: the tilt decays by 1.5 % and every box takes it
    const float tilt = 0.8f * 0.985f;
    EXPECT_NEAR(truck.towerTilt, tilt, 1e-5f);
    // The angle is local, so leans add up through the nesting: at 0.788 each, the third box up
    // leans about 2.36 in all.
    for (Box* box : truck.boxes) EXPECT_NEAR(box->transform().localEulerAngles().z, tilt, 1e-3f);
    // A move to the right bends the top of the tower toward -x.
    truck.towerTilt = truck.maxTowerTilt;
    // A positive turn about z carries a box's up direction toward -x, which shifts the boxes
    // nested above it.
    game.Steps(1);
    const engine::Vec3 base = truck.TowerBasePoint()->position();
    EXPECT_LT(truck.boxes.front()->transform().position().x, base.x);
}
