/*
 * Checks how the truck shows its motion, through wheel roll and steer, body bob and tower bend,
 * and how a reset returns it to the start. Each test builds its own TestGame, enters a running
 * level through StartLevel and then overwrites state, velocity or bend by hand, so that the result
 * of a single physics step can be worked out. The first two tests go through Stand, Moving and
 * Done, because the wheels follow the velocity in all three while bob and bend stop in Done. The
 * wheel checks read the velocity back after the step, since Moving changes it on the way.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/Box.h"
#include "game/truck/TruckDriving.h"

using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

// The angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence the absolute value; the cap at 1 keeps a dot product rounded just above it from turning
// acos into NaN.
float Angle(const engine::Quat& a, const engine::Quat& b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

}  // namespace

TEST(TruckBody, WheelsTurnAndSteerFromTheVelocityInEveryState) {
    for (const Player::State state : {Player::State::Stand, Player::State::Moving, Player::State::Done}) {
        SCOPED_TRACE(static_cast<int>(state));
        TestGame game;
        Player& truck = StartLevel(game);
        truck.state = state;
        const float vx = truck.maxStrafe * 0.25f, vz = 2;
        truck.rb->SetVelocity({vx, 0, vz});
        const std::vector<engine::GameObject*>& wheels = truck.Wheels();
        ASSERT_GE(wheels.size(), 4u);
        // Taken after StartLevel, whose frame may already have rolled the wheel, so only the
        // coming step is measured.
        const engine::Quat rearBefore = wheels[2]->transform().localRotation();

        game.Steps(1);
        // Moving steers by itself (the lifted finger decelerates first): read what it left.
        const engine::Vec3 v = Velocity(truck);
        // At a forward speed of 2 this is 2 / 0.522 * 360 / -50, about -27.6 degrees for the step.
        const float spin = v.z / 0.522f * 360 / -50;
        const engine::Quat expected = rearBefore * engine::AngleAxis(spin, engine::kRight);
        EXPECT_LT(Angle(wheels[2]->transform().localRotation(), expected), 0.01f) << "a rear wheel only rolls";
        // A quarter of the full strafe gives 20 * 0.25 = 5 degrees; beyond full strafe the angle
        // stays at 20.
        const float steer = 20 * std::min(std::fabs(v.x / truck.maxStrafe), 1.0f);
        for (int i : {0, 1}) EXPECT_NEAR(wheels[static_cast<std::size_t>(i)]->transform().localEulerAngles().y, steer, 1e-2f);

        truck.rb->SetVelocity({-vx, 0, vz});
        game.Steps(1);
        const float left = 20 * std::min(std::fabs(Velocity(truck).x / truck.maxStrafe), 1.0f);
        // Euler angles read back from 0 to 360, so 5 degrees to the left appear as 355.
        EXPECT_NEAR(wheels[0]->transform().localEulerAngles().y, 360 - left, 1e-2f) << "steered left";
    }
}

TEST(TruckBody, TheBodyBobsAndTheTowerBendsUntilTheRunIsDone) {
    for (const Player::State state : {Player::State::Stand, Player::State::Moving, Player::State::Done}) {
        SCOPED_TRACE(static_cast<int>(state));
        TestGame game;
        Player& truck = StartLevel(game);  // no tower boxes: the bend is kept all the same
        truck.state = state;
        truck.towerTilt = 0.5f;
        const engine::Vec3 bodyBefore = truck.Body()->transform().localPosition();

        StepFrame(game);
        if (state == Player::State::Done) {
            EXPECT_EQ(truck.Body()->transform().localPosition(), bodyBefore) << "the body stops where it is";
            EXPECT_EQ(truck.towerTilt, 0.5f);
            continue;
        }
        // The bob depends on the clock alone and does not add up over steps, so the time after the
        // step gives the height.
        const float t = static_cast<float>(game.scene().time.fixedTime);
        EXPECT_NEAR(truck.Body()->transform().localPosition().y, 0.02f * std::sin(7 * t), 1e-5f);
        EXPECT_NEAR(truck.towerTilt, 0.5f * 0.985f, 1e-6f) << "no sideways motion: the bend decays";

        // Sliding sideways bends it by 0.0035 degrees per step at full strafe, up to its bound.
        truck.state = Player::State::Stand;  // keeps the set velocity for the step
        truck.rb->SetVelocity({truck.maxStrafe, 0, 0});
        truck.towerTilt = 0.2f;
        StepFrame(game);
        EXPECT_NEAR(truck.towerTilt, 0.2035f, 1e-5f);
        // Already at the bound, another step at full strafe must add nothing.
        truck.towerTilt = truck.maxTowerTilt;
        StepFrame(game);
        EXPECT_FLOAT_EQ(truck.towerTilt, truck.maxTowerTilt);
        truck.rb->SetVelocity({-0.5f, 0, 0});  // |vx| of 0.5 still counts as standing
        StepFrame(game);
        EXPECT_NEAR(truck.towerTilt, truck.maxTowerTilt * 0.985f, 1e-5f);
    }
}

TEST(TruckBody, InitializeAtStartStandsTheTruckAtTheOriginWithAnEmptyTower) {
    TestGame game;
    Player& truck = StartLevel(game);
    for (int i = 0; i < 2; ++i) truck.TakeBoxToStack(RoadBox(game, {2, 0, 60.0f + 2.0f * static_cast<float>(i)}));
    // A copy, because the reset empties the truck's own list and the boxes must still be reachable
    // afterwards.
    const std::vector<game::Box*> tower = truck.boxes;
    game.Seconds(0.5f);
    // Everything the reset has to undo is disturbed first; otherwise the checks below could pass
    // on values that never changed.
    truck.transform().SetPositionAndRotation({1.5f, 0.2f, 8}, engine::QuatFromEuler({0, 20, 3}));
    truck.rb->SetAngularVelocity({0, 1, 0});
    truck.rb->SetConstraints(engine::RigidBody::Freeze::Rotation);
    truck.speed = 7.5f;

    truck.InitializeAtStart();
    EXPECT_EQ(truck.state, Player::State::Stand);
    EXPECT_TRUE(truck.boxes.empty());
    EXPECT_EQ(truck.BottomBox(), nullptr);
    for (game::Box* box : tower) EXPECT_FALSE(box->gameObject().activeSelf()) << "back in the pool";
    EXPECT_EQ(truck.transform().position(), engine::Vec3(0));
    EXPECT_LT(Angle(truck.transform().rotation(), engine::Quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_EQ(Velocity(truck), engine::Vec3(0));
    EXPECT_EQ(truck.rb->angularVelocity(), engine::Vec3(0));
    EXPECT_EQ(truck.rb->constraints(), engine::RigidBody::Freeze::None);
    for (engine::GameObject* wheel : truck.Wheels())
        EXPECT_LT(Angle(wheel->transform().localRotation(), engine::Quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_EQ(truck.speed, 7.5f) << "the speed waits for StartMove";

    game.gameManager().StartGame();
    game.Frames(1);
    EXPECT_EQ(truck.state, Player::State::Moving);
    EXPECT_FLOAT_EQ(truck.speed, Authored("startSpeed"));
    EXPECT_NEAR(Velocity(truck).z, Authored("startSpeed"), 1e-3f);
}
