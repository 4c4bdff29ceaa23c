#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/flow/GameSettings.h"
#include "game/truck/TruckDriving.h"

using game::GameManager;
using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

constexpr float kX = 270, kY = 800;  // where the finger goes down, window pixels

// A finger down at (kX, kY), taken by the truck's input sampling.
void FingerDown(TestGame& game) {
    game.Press(kX, kY);
    game.Frames(1);
    ASSERT_TRUE(TruckOf(game).touch);
}

// What a drag of dx pixels in one step adds to the lateral speed.
float Contribution(TestGame& game, float dx) {
    const Player& truck = TruckOf(game);
    return std::copysign(std::pow(std::fabs(dx), 1.15f), dx) * truck.strafeAcceleration *
           game.settings().inputSensitivity;
}

}  // namespace

TEST(Steering, AStillOrLiftedFingerOnlyDeceleratesSideways) {
    enum class Finger { HeldStill, Creeping, Lifted };  // creeping: 0.05 pixels per step
    for (const Finger finger : {Finger::HeldStill, Finger::Creeping, Finger::Lifted}) {
        SCOPED_TRACE(static_cast<int>(finger));
        TestGame game;
        Player& truck = StartLevel(game);
        FingerDown(game);
        if (finger == Finger::Lifted) {
            game.Release();
            game.Frames(1);
        }
        SetLateralVelocity(truck, 3);
        float x = kX;
        for (const float expected : {2.0f, 4.0f / 3.0f, 8.0f / 9.0f}) {
            if (finger == Finger::Creeping) game.Drag(x += 0.05f, kY);
            game.Steps(1);
            EXPECT_NEAR(Velocity(truck).x, expected, 1e-4f);
        }
    }
}

TEST(Steering, TheDragMovedSinceTheLastStepIsShapedAndScaledBySensitivity) {
    TestGame game;
    game.settings().inputSensitivity = 0.5f;
    Player& truck = StartLevel(game);
    FingerDown(game);

    game.Drag(kX + 10, kY);  // 10^1.15 = 14.1 units of shaped drag
    game.Steps(1);
    EXPECT_NEAR(Velocity(truck).x, 14.125f * truck.strafeAcceleration * 0.5f, 1e-3f);
    EXPECT_NEAR(Velocity(truck).x, Contribution(game, 10), 1e-5f);

    game.Drag(kX + 14, kY);  // only the 4 pixels since the previous step count
    game.Steps(1);
    EXPECT_NEAR(Velocity(truck).x, Contribution(game, 10) + Contribution(game, 4), 1e-5f);
    EXPECT_NEAR(Velocity(truck).z, truck.speed, 1e-3f) << "the forward speed is left alone";
}

TEST(Steering, ADragAgainstTheSlideStopsItBeforeReversing) {
    TestGame game;
    Player& truck = StartLevel(game);
    FingerDown(game);
    SetLateralVelocity(truck, 3);

    game.Drag(kX - 10, kY);
    game.Steps(1);
    EXPECT_EQ(Velocity(truck).x, 0);
    game.Drag(kX - 20, kY);
    game.Steps(1);
    EXPECT_NEAR(Velocity(truck).x, Contribution(game, -10), 1e-5f);
}

TEST(Steering, AFastDragNeverGivesMoreThanMaxStrafe) {
    TestGame game;
    Player& truck = StartLevel(game);
    FingerDown(game);
    for (const float x : {kX + 400, kX - 400, kX - 800}) {
        game.Drag(x, kY);
        game.Steps(1);
        EXPECT_LE(std::fabs(Velocity(truck).x), truck.maxStrafe + 1e-4f);
    }
    EXPECT_NEAR(Velocity(truck).x, -truck.maxStrafe, 1e-4f);
}

TEST(Steering, OutsideGameplayAMovingTruckOnlyDecelerates) {
    for (const auto state : {GameManager::ApplicationState::Menu, GameManager::ApplicationState::Defeat,
                             GameManager::ApplicationState::Victory}) {
        TestGame game;
        Player& truck = StartLevel(game);
        FingerDown(game);
        game.gameManager().state = state;
        SetLateralVelocity(truck, 3);
        game.Drag(kX + 50, kY);
        game.Steps(1);
        EXPECT_NEAR(Velocity(truck).x, 2, 1e-4f);
    }
}

TEST(Steering, TheTruckIsHeldWithinTheRoadBound) {
    TestGame game;
    Player& truck = StartLevel(game);
    struct Case {
        float x, expected;
    };
    for (const Case c : {Case{4, 2.5f}, Case{-3, -2.5f}, Case{2.4f, 2.4f}, Case{-2.5f, -2.5f}}) {
        truck.transform().SetPosition({c.x, 0, 5});
        SetLateralVelocity(truck, 1.5f);
        truck.FixPositionX();
        EXPECT_FLOAT_EQ(truck.transform().position().x, c.expected);
        EXPECT_FLOAT_EQ(Velocity(truck).x, 1.5f) << "the lateral speed is not touched";
    }

    // Dragging hard to one side for a second: each step starts back on the bound, so the truck
    // is never further out than one step of sideways motion.
    truck.transform().SetPosition({0, 0, 0});
    FingerDown(game);
    const float dt = game.scene().time.fixedDeltaTime;
    for (int i = 1; i <= 50; ++i) {
        game.Drag(kX + 30.0f * static_cast<float>(i), kY);
        game.Steps(1);
        ASSERT_LE(truck.transform().position().x, 2.5f + truck.maxStrafe * dt + 1e-4f) << "step " << i;
    }
    EXPECT_GT(truck.transform().position().x, 2.5f);
}

// A screen the game runs on: its width in the pixels the pointer comes in, how many of those
// make one logical point, and the frame rate.
struct Screen {
    int width;
    float density;
    int framesPerSecond;
};

// How far sideways the truck goes for a slide of 90 pixels of a 540-wide window over 0.3 s,
// and then 0.3 s with the finger lifted, on `screen`.
float SlideTravel(const Screen& screen) {
    TestGame game;
    engine::Display& display = game.scene().display;
    display.width = screen.width;
    display.height = screen.width * 16 / 9;
    display.pixelDensity = screen.density;
    Player& truck = StartLevel(game);
    const float toWindow = static_cast<float>(screen.width) / Player::kDragReferenceWidth;
    const float x0 = 0.5f * static_cast<float>(screen.width), y = 0.8f * static_cast<float>(display.height);
    game.Press(x0, y);
    game.Frames(1);
    const float start = truck.transform().position().x;

    const float frame = 1.0f / static_cast<float>(screen.framesPerSecond);
    const int frames = static_cast<int>(std::lround(0.3f * static_cast<float>(screen.framesPerSecond)));
    engine::Scene& scene = game.scene();
    for (int i = 1; i <= 2 * frames; ++i) {
        if (i <= frames) scene.input.MovePointer({x0 + 90.0f * toWindow * static_cast<float>(i) / frames, y});
        if (i == frames + 1) scene.input.ReleasePointer();
        scene.Frame(frame);
        scene.input.BeginFrame();
    }
    EXPECT_EQ(truck.state, Player::State::Moving);
    return truck.transform().position().x - start;
}

TEST(Steering, ASlideSteersAsFarOnEveryScreenAndAtEveryFrameRate) {
    const float reference = SlideTravel({540, 1, 60});
    ASSERT_GT(reference, 0.5f);
    ASSERT_LT(reference, 2.0f) << "clear of the road bound, so the bound does not even things out";
    for (const Screen screen : {Screen{540, 1, 10}, Screen{1080, 1, 60}, Screen{1620, 3, 60}, Screen{1620, 3, 10},
                                Screen{1080, 2, 30}}) {
        SCOPED_TRACE(testing::Message() << screen.width << " px at density " << screen.density << ", "
                                        << screen.framesPerSecond << " fps");
        EXPECT_NEAR(SlideTravel(screen), reference, 0.04f * reference);
    }
}

TEST(Steering, TheCameraRotatorSettlesAFifthOfADegreeAboveItsTarget) {
    // The smoothing velocity restarts at 1 every step, so at 0.02 s steps the yaw comes to rest
    // where one smooth-damp step no longer moves it: 0.2178 degrees above the target.
    struct Case {
        float x, targetYaw;
    };
    for (const Case c : {Case{-2.5f, 8.5f}, Case{0, 4.25f}, Case{2.5f, 0}, Case{-4, 8.5f}}) {
        TestGame game;  // the main menu: the truck stands, and the rotator turns all the same
        Player& truck = TruckOf(game);
        ASSERT_EQ(truck.state, Player::State::Stand);
        truck.transform().SetPosition({c.x, 0, 0});
        game.Steps(300);
        EXPECT_NEAR(truck.camRotator->eulerAngles().y, c.targetYaw + 0.2178f, 0.002f) << "x = " << c.x;
        EXPECT_NEAR(truck.camRotator->eulerAngles().x, 0, 1e-3f);
    }
}

TEST(Steering, TheRotatorTakesTheShortWayRound) {
    TestGame game;
    Player& truck = TruckOf(game);
    truck.camRotator->SetEulerAngles({0, 350, 0});  // 14.25 degrees short of 4.25, going up
    game.Steps(1);
    const float yaw = truck.camRotator->eulerAngles().y;
    EXPECT_TRUE(yaw > 350 || yaw < 4.25f + 0.3f) << yaw;
    game.Steps(300);
    EXPECT_NEAR(truck.camRotator->eulerAngles().y, 4.25f + 0.2178f, 0.002f);
}
