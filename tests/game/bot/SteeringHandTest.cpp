// The hand's drag, put through the real truck's steering step: it must leave the sideways speed
// the hand worked it out for.
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/bot/SteeringHand.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/truck/Player.h"
#include "support/TestGame.h"

namespace {

using testing_support::TestGame;

TEST(SteeringHand, TheDragLeavesTheClosestSpeedTheTruckCanReach) {
    const struct {
        float vx, wanted;
        float expected;  // what the truck's step leaves
    } cases[] = {
        {0, 3, 3},       // from rest: exactly the wanted speed
        {2, 5, 5},       // faster the same way
        {-2, -6, -6},
        {1, 1.002f, 1},  // next to nothing more: the slide is kept
        {6, 5.5f, 6},    // a little slower: keeping is closer than the decay to 4
        {6, 3.5f, 4},    // slower: a still finger decays it by 1.5
        {6, 1, 0},       // much slower: a drag against it stops it
        {6, -3, 0},      // the other way: stopped first
        {0, 0, 0},
    };
    TestGame game;
    game.gameManager().StartGame();
    game.Frames(2);
    game::Player& truck = *game.links().player;
    const float gainPerPixel = truck.strafeAcceleration * game.settings().inputSensitivity;
    for (const auto& c : cases) {
        const engine::Vec2 at{270, 600};
        game.Press(at.x, at.y);
        game.Frames(1);  // the press point becomes the start of the drag
        const engine::Vec3 v = truck.rb->velocity();
        truck.rb->SetVelocity({c.vx, v.y, v.z});
        game.Drag(at.x + game::SteeringHand::DragFor(c.vx, c.wanted, gainPerPixel), at.y);
        game.Steps(1);
        EXPECT_NEAR(truck.rb->velocity().x, c.expected, 0.02f) << c.vx << " toward " << c.wanted;
        game.Release();
        game.Frames(1);
    }
}

}  // namespace
