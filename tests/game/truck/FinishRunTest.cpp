/*
 * Checks the finish run, from the speed arrows through the tapping to the launch of the tower and
 * the final score. StartFinalAcceleration begins the run; from then on taps keep the speed and the
 * finishingForce gauge up, and without them the truck slows down. PushBoxesAtFinal turns gauge and
 * speed into the boxes' launch velocity. Several tests clear the road first so that nothing
 * interrupts the run, while others have the level build its real finish area in front of the
 * truck.
 */
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/level/Level.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/MultiplierZone.h"
#include "game/truck/TruckDriving.h"

using game::Box;
using game::GameManager;
using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

// At 50 physics steps a second this comes to 1 unit of speed per second.
constexpr float kSpeedStep = 0.02f;  // speed change per physics step in the run

// Press and release each get a step of their own so that the game sees both, which makes a tap
// last two steps.
void Tap(TestGame& game) {
    game.Press(270, 700);
    StepFrame(game);
    game.Release();
    StepFrame(game);
}

// Nothing of the level's opening part stands in the truck's way.
void ClearRoad(TestGame& game) {
    // The objects are switched off but stay in the level's list.
    for (game::LevelObject* object : game.links().level->levelObjects) object->gameObject().SetActive(false);
}

// The road cleared and the finish area built `ahead` units in front of the truck, as the level
// builds it after its last zone.
void BuildFinishAhead(TestGame& game, float ahead) {
    // Clearing comes first. The multiplier zones of the finish are found in this same list, so
    // clearing afterwards would switch them off too.
    ClearRoad(game);
    game::Level& level = *game.links().level;
    game::LevelBuildPattern& pattern = *level.buildPattern;
    // Moving the counter to the pattern's last index makes the next BuildNextZone produce the
    // finish area, and lastBuiltZ decides where it begins.
    pattern.counter = static_cast<int>(pattern.ZonesForBuild().size()) - 1;
    level.lastBuiltZ = TruckOf(game).transform().position().z + ahead;
    level.BuildNextZone();
    ASSERT_EQ(level.lastZoneType, game::Level::ZoneType::FinishZone);
}

}  // namespace

TEST(FinishRun, AFinalMaxSpeedNotAboveMinSpeedStopsTheBuildWithOneMessage) {
    std::ifstream in(testing_support::SourceAssetsFolder() + "/scene.toml");
    std::stringstream text;
    text << in.rdbuf();
    const float minSpeed = Authored("minSpeed");
    // Tries the boundary itself and a value below it, because an equal finalMaxSpeed must be
    // refused as well.
    for (const float finalMax : {minSpeed, minSpeed - 1}) {
        const std::string folder = testing_support::MakeTemporaryFolder();
        const std::string file = folder + "/scene.toml";
        // The pattern is tied to the start of a line, so a longer key ending in the same word is
        // left alone, and the replacement puts the newline back. The stream is a temporary, so the
        // file is written and closed before the game reads it.
        std::ofstream(file) << std::regex_replace(text.str(), std::regex("(?:^|\\n)finalMaxSpeed = [0-9.]+"),
                                                  "\nfinalMaxSpeed = " + std::to_string(finalMax));
        TestGame::Options options;
        options.sceneFile = file;
        try {
            // The constructor is expected to throw, so the line after it is reached only when the
            // bad value was accepted.
            TestGame game(options);
            ADD_FAILURE() << "the scene was built with finalMaxSpeed " << finalMax;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("truck.finalMaxSpeed"), std::string::npos) << message;
            EXPECT_NE(message.find("greater than truck.minSpeed"), std::string::npos) << message;
        }
        testing_support::RemoveFolder(folder);
    }
}

TEST(FinishRun, WithoutTapsTheTruckAcceleratesForTheDelayThenSlowsToMinSpeed) {
    TestGame game;
    Player& truck = StartLevel(game);
    ClearRoad(game);
    truck.StartFinalAcceleration();  // the arrival counts as a tap
    const float delay = Authored("finishingLoseDelay");
    // Rounded because the division of two floats may land just under a whole number. A delay of 1
    // second with steps of 0.02 gives 50.
    const int risingSteps = static_cast<int>(std::lround(delay / game.scene().time.fixedDeltaTime));
    const float minSpeed = Authored("minSpeed");

    float previous = truck.speed;
    int rises = 0, falls = 0;
    // The 200 extra steps leave room to lose up to 4 units of speed, so the truck can get down to
    // minSpeed and rest there.
    for (int i = 0; i < risingSteps + 200; ++i) {
        StepFrame(game);
        const float change = truck.speed - previous;
        if (change > 0) {
            ++rises;
            EXPECT_EQ(falls, 0) << "no rise after the first fall";
        } else if (change < 0) {
            ++falls;
        }
        if (change != 0 && truck.speed != minSpeed) {  // the last fall may be cut short by the bound
            EXPECT_NEAR(std::fabs(change), kSpeedStep, 1e-4f) << "step " << i;
        }
        EXPECT_NEAR(Velocity(truck).z, truck.speed, 1e-3f);
        previous = truck.speed;
    }
    // One step of tolerance, since the end of the delay may fall on either side of a step.
    EXPECT_NEAR(rises, risingSteps, 1);
    EXPECT_GT(falls, 0);
    EXPECT_FLOAT_EQ(truck.speed, minSpeed);
    EXPECT_FLOAT_EQ(truck.finishingForce, 0.1f) << "the untouched gauge rests at its floor";
}

TEST(FinishRun, TappingKeepsTheSpeedRisingToFinalMaxAndTheGaugeWithinItsRange) {
    TestGame game;
    Player& truck = StartLevel(game);
    ClearRoad(game);
    truck.StartFinalAcceleration();
    const float finalMax = Authored("finalMaxSpeed");
    truck.speed = finalMax - 1;  // 50 steps short of it, so the run stays on the cleared road
    float top = 0;
    // A hundred taps are 200 steps, enough for 4 units of gain where 1 is needed, so the second
    // half tests that the speed holds at its cap.
    for (int i = 0; i < 100; ++i) {  // a tap every other step: far faster than anyone taps
        game.Press(270, 700);
        StepFrame(game);
        // Read after the pressing step, before the releasing step can let the gauge sink.
        top = std::max(top, truck.finishingForce);
        game.Release();
        StepFrame(game);
        ASSERT_LE(truck.finishingForce, 1.0f);
        ASSERT_GE(truck.finishingForce, 0.1f);
        ASSERT_LE(truck.speed, finalMax);
    }
    EXPECT_FLOAT_EQ(truck.speed, finalMax);
    EXPECT_FLOAT_EQ(top, 1.0f);
}

TEST(FinishRun, ASpeedAboveFinalMaxIsCutOnceTheTruckAccelerates) {
    TestGame game;
    Player& truck = StartLevel(game);
    ClearRoad(game);
    const float finalMax = Authored("finalMaxSpeed");
    truck.StartFinalAcceleration();
    // Set after the run has started, so the single step that follows is what brings the speed
    // down, at once and not by 0.02.
    truck.speed = finalMax + 3;
    StepFrame(game);
    EXPECT_FLOAT_EQ(truck.speed, finalMax);

    // Past the delay without a tap it only falls, step by step, from wherever it is.
    game.GameSeconds(Authored("finishingLoseDelay") + 0.1f);
    truck.speed = finalMax + 3;
    StepFrame(game);
    EXPECT_FLOAT_EQ(truck.speed, finalMax + 3 - kSpeedStep);
}

TEST(FinishRun, TheTruckGlidesOntoTheCentreLineInOneSecond) {
    TestGame game;
    Player& truck = StartLevel(game);
    ClearRoad(game);
    truck.transform().SetPosition({2.2f, 0, truck.transform().position().z});
    SetLateralVelocity(truck, 4);
    truck.StartFinalAcceleration();
    // Starting the run drops the sideways velocity, so the earlier steering cannot carry the truck
    // past the centre line.
    EXPECT_EQ(Velocity(truck).x, 0);
    game.GameSeconds(0.5f);
    // The glide is even: half of the second leaves half of the 2.2 offset, which is 1.1.
    EXPECT_NEAR(truck.transform().position().x, 1.1f, 0.1f);
    game.GameSeconds(0.55f);
    EXPECT_NEAR(truck.transform().position().x, 0, 1e-4f);
}

TEST(FinishRun, TheLaunchThrowsHigherBoxesFartherWithTheGaugeAndSpeed) {
    TestGame game;
    Player& truck = StartLevel(game);
    for (int i = 0; i < 4; ++i) truck.TakeBoxToStack(RoadBox(game, {2, 0, 60.0f + 2.0f * static_cast<float>(i)}));
    game.GameSeconds(game.settings().boxTakingTime + 0.05f);
    truck.StartFinalAcceleration();
    const float minSpeed = Authored("minSpeed"), finalMax = Authored("finalMaxSpeed");
    truck.finishingForce = 0.6f;
    // A quarter of the way from minSpeed to finalMaxSpeed, which is where the factor 1.25 below
    // comes from.
    truck.speed = minSpeed + 0.25f * (finalMax - minSpeed);
    const float k = 0.6f * 10 * 1.25f;  // 7.5

    const std::vector<Box*> tower = truck.boxes;
    truck.PushBoxesAtFinal();
    EXPECT_EQ(truck.boxes, tower) << "the list is kept for the next level to collect";
    // Larger than a launch speed gets here, so the first box passes the comparison.
    float previousForward = 1e9f;
    for (Box* box : tower) {  // top first
        const float y = box->transform().position().y;
        const engine::Vec3 v = box->rb->velocity();
        EXPECT_NEAR(v.x, 0, 1e-4f);
        EXPECT_NEAR(v.y, 1, 1e-4f);
        // With k at 7.5, a box at y 1 leaves at 9 and one at y 2 at 10.5.
        EXPECT_NEAR(v.z, k * (1 + 0.2f * y), 1e-3f);
        EXPECT_LT(v.z, previousForward) << "each box below leaves slower";
        previousForward = v.z;
        const engine::Vec3 spin = box->rb->angularVelocity();
        EXPECT_GE(spin.x, 20);
        EXPECT_LE(spin.x, 25);
        EXPECT_EQ(spin.y, 0);
        EXPECT_GE(spin.z, -10);
        EXPECT_LE(spin.z, 10);
        EXPECT_EQ(box->transform().parent(), nullptr);
        EXPECT_FALSE(box->rb->isKinematic());
        EXPECT_TRUE(box->coll->enabled());
        EXPECT_FALSE(box->coll->isTrigger());
    }
}

// A box thrown past everything falls on without end; under the sea it leaves play, while a box
// that landed stays in the world, and the next level returns both to the pool.
TEST(FinishRun, ALaunchedBoxThatMissedEverythingLeavesPlayOnceSunk) {
    TestGame game;
    Player& truck = StartLevel(game);
    for (int i = 0; i < 2; ++i) truck.TakeBoxToStack(RoadBox(game, {2, 0, 60.0f + 2.0f * static_cast<float>(i)}));
    game.GameSeconds(game.settings().boxTakingTime + 0.05f);
    truck.StartFinalAcceleration();
    truck.PushBoxesAtFinal();
    // The launch was called by hand without an obstacle being hit, so the run is also ended by
    // hand.
    truck.state = Player::State::Done;
    Box& missed = *truck.boxes.front();
    Box& landed = *truck.boxes.back();
    missed.transform().SetPosition({40, 2, truck.transform().position().z});  // beside the road
    landed.transform().SetPosition(truck.transform().position() + engine::Vec3(2, 1, 0));
    // The launch velocity is removed so that this box drops onto the road beside the truck instead
    // of flying off.
    landed.rb->SetVelocity(engine::Vec3(0));

    ASSERT_TRUE(RunUntil(game, [&] { return !missed.gameObject().activeSelf(); }));
    EXPECT_LT(missed.transform().position().y, -10);
    EXPECT_FALSE(missed.rb->inWorld());
    EXPECT_TRUE(landed.gameObject().activeSelf());
    EXPECT_TRUE(landed.rb->inWorld());
    EXPECT_GT(landed.transform().position().y, 0) << "it lies on the road";

    truck.InitializeAtStart();
    EXPECT_NE(missed.transform().parent(), nullptr) << "back under its pool";
    EXPECT_FALSE(missed.gameObject().activeSelf());
}

TEST(FinishRun, TheWholeRunFromTheArrowsToTheFinalScore) {
    TestGame game;
    GameManager& flow = game.gameManager();
    Player& truck = StartLevel(game);
    BuildFinishAhead(game, 0);

    ASSERT_TRUE(RunUntil(game, [&] { return truck.state == Player::State::FinalAcceleration; }));
    EXPECT_EQ(flow.gameplayStage, GameManager::GameplayStage::TappingAtSpeedArrows);
    // The condition itself taps, and so moves the game two steps forward whenever it is checked.
    ASSERT_TRUE(RunUntil(game, [&] {
        Tap(game);
        return truck.state == Player::State::Done;
    }));
    EXPECT_EQ(flow.gameplayStage, GameManager::GameplayStage::FlyingBoxes);
    EXPECT_GT(truck.finishingForce, 0.5f);
    EXPECT_LE(game.scene().time.timeScale, 0.51f) << "the slow motion of the crash";

    // The tower was empty, so nothing flew; a box dropped into the x2.6 zone decides the result.
    game::MultiplierZone* zone = nullptr;
    // The multiplier is compared exactly, so the expected value is built from the same kind of
    // float steps, 1 plus 8 times 0.2, instead of being written as 2.6.
    for (game::LevelObject* object : game.links().level->levelObjects)
        if (auto* z = dynamic_cast<game::MultiplierZone*>(object); z && z->multiplier == 8 * 0.2f + 1) zone = z;
    ASSERT_NE(zone, nullptr);
    Box& box = game.TakeFromPool<Box>("Box");
    box.transform().SetPosition(zone->transform().position() + engine::Vec3(0, 1.5f, 0));
    // The box gets the physical setup of a thrown one, moving freely with a solid collider, so
    // that it falls into the zone.
    box.rb->SetKinematic(false);
    box.coll->SetEnabled(true);
    box.coll->SetTrigger(false);
    // 45 times 2.6f comes out just under 117, and dropping the fraction leaves 116.
    flow.scores = 45;

    ASSERT_TRUE(RunUntil(game, [&] { return flow.state != GameManager::ApplicationState::Gameplay; }, 20));
    EXPECT_EQ(flow.state, GameManager::ApplicationState::Victory);
    EXPECT_FLOAT_EQ(flow.multiplier, 2.6f);
    EXPECT_EQ(flow.finalScores, 116) << "2.6f lies just below 2.6";
}

// A player who collected boxes reaches the arrows at maxSpeed; tapping ten times a second from
// there, the truck reaches finalMaxSpeed before it meets the final obstacle.
TEST(FinishRun, AFastTapperReachesFinalMaxSpeedBeforeTheObstacle) {
    TestGame game;
    Player& truck = StartLevel(game);
    BuildFinishAhead(game, 0);
    truck.speed = Authored("maxSpeed");
    // The body's velocity is set along with the speed field so that the two agree from the first
    // step.
    truck.rb->SetVelocity({0, 0, truck.speed});

    ASSERT_TRUE(RunUntil(game, [&] { return truck.state == Player::State::FinalAcceleration; }));
    float top = 0;
    int step = 0;
    ASSERT_TRUE(RunUntil(game, [&] {
        // Ten taps a second at 50 steps a second: down for two steps, up for three.
        if (step % 5 == 0) game.Press(270, 700);
        if (step % 5 == 2) game.Release();
        ++step;
        StepFrame(game);
        // Speeds are recorded only during the run, so whatever the crash does to the speed has no
        // part in the maximum.
        if (truck.state == Player::State::FinalAcceleration) top = std::max(top, truck.speed);
        return truck.state == Player::State::Done;
    }));
    EXPECT_FLOAT_EQ(top, Authored("finalMaxSpeed"));
}
