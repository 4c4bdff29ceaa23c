/*
 * Checks what the truck does when it touches boxes, walls, saws, colour gates, the speed arrows
 * and the final obstacle. A test starts a level, puts an object a few units ahead and runs the
 * game until the contact shows, or hands the collider straight to OnTriggerContact when the
 * object's state must stay as set. The results are then read from the truck, the game manager, the
 * sounds, the log and the recorded vibrations. Expected speeds come from the authored tuning, so
 * retuning the scene does not break them.
 */
#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/TextLabel.h"
#include "game/camera/CameraHolder.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/Level.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"
#include "game/truck/TruckDriving.h"
#include "game/ui/InGameUI.h"
#include "game/ui/ScoresPopup.h"
#include "game/ui/UI.h"

using game::Box;
using game::CameraHolder;
using game::GameManager;
using game::Player;
using State = GameManager::ApplicationState;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

// Matched against the log text, so the markup is part of the string and has to agree with what the
// shake writes.
constexpr const char* kSmallShake = "<color=yellow>Small Shake</color>";

using Haptic = game::GameSettings::Haptic;
using Patterns = std::vector<std::vector<int>>;

// Copies the span into a vector so that a pattern can be compared by value with the recorded
// vibrations.
std::vector<int> PatternOf(Haptic kind) {
    const std::span<const int> pattern = game::GameSettings::HapticPattern(kind);
    return {pattern.begin(), pattern.end()};
}
std::vector<int> WrongBoxHaptic() { return PatternOf(Haptic::WrongBox); }

// A point `ahead` units in front of the truck's pivot, on the road.
engine::Vec3 Ahead(TestGame& game, float ahead) {
    // Height is set to zero whatever the pivot's own height, while x follows the truck so that the
    // object lies in its path.
    const engine::Vec3 p = TruckOf(game).transform().position();
    return {p.x, 0, p.z + ahead};
}

// A tower of `count` boxes of the truck's colour, risen onto the fork.
void BuildTower(TestGame& game, int count) {
    Player& truck = TruckOf(game);
    // Boxes are handed over directly, without a contact. They start beside the truck's line at x 2
    // and two units apart, at z 60, 62, 64 and so on.
    for (int i = 0; i < count; ++i) truck.TakeBoxToStack(RoadBox(game, {2, 0, 60.0f + 2.0f * static_cast<float>(i)}));
    // The rise takes boxTakingTime, and the small margin makes sure it has ended before a test
    // looks at the tower. This wait also happens when count is 0.
    game.GameSeconds(game.settings().boxTakingTime + 0.05f);
}

}  // namespace

TEST(Contacts, DrivingIntoABoxOfItsColourTakesItForAPointAndSpeed) {
    for (const bool vibration : {true, false}) {
        TestGame game;
        game.settings().vibrationAllowed = vibration;
        Player& truck = StartLevel(game);
        // Speed and the pool's count are read before the box is placed, because the contact
        // changes both.
        const float speedBefore = truck.speed;
        const engine::AudioClip* taken = ClipOfSound(1);
        const int popups = game.scene().pool.AvailableCount("ScoresPopup");
        Box& box = RoadBox(game, Ahead(game, 3));

        ASSERT_TRUE(RunUntil(game, [&] { return !truck.boxes.empty(); }));
        EXPECT_EQ(box.state, Box::State::GoingToStack);
        EXPECT_EQ(game.gameManager().scores, 1);
        EXPECT_EQ(game::UI::inGameUI->scoresLabel->text, "1");
        EXPECT_TRUE(SoundPlaying(taken));
        EXPECT_EQ(game.scene().pool.AvailableCount("ScoresPopup"), popups - 1);
        std::vector<game::ScoresPopup*> shown;
        truck.gameObject().GetComponentsInChildren(shown);
        EXPECT_EQ(shown.size(), 1u) << "the pop-up rides with the truck";
        // The gain is capped, so a truck already close to maxSpeed gets less than the full
        // speedIncreasing.
        const float expected = std::min(speedBefore + Authored("speedIncreasing"), Authored("maxSpeed"));
        EXPECT_FLOAT_EQ(truck.speed, expected);
        EXPECT_NEAR(Velocity(truck).z, expected, 1e-3f);
        EXPECT_EQ(game.vibrations(), vibration ? Patterns{{15}} : Patterns{}) << "the pop of a collected box";
    }
}

TEST(Contacts, OnlyAnIdleBoxOfItsColourCounts) {
    for (const Box::State state : {Box::State::None, Box::State::GoingToStack, Box::State::InStack}) {
        TestGame game;
        Player& truck = StartLevel(game);
        // At 30 units ahead the truck does not reach the box by itself, so the one contact is the
        // direct call below.
        Box& box = RoadBox(game, Ahead(game, 30));
        box.state = state;
        const float speed = truck.speed;
        truck.OnTriggerContact(*box.coll);
        EXPECT_EQ(game.gameManager().scores, 0);
        EXPECT_TRUE(truck.boxes.empty());
        EXPECT_EQ(truck.speed, speed);
        EXPECT_TRUE(game.vibrations().empty());
    }
}

TEST(Contacts, ABoxOfAnotherColourCostsABoxAndAPointWhateverItsState) {
    struct Case {
        Box::State state;
        int scoresBefore, scoresAfter;
    };
    // The score loses one point but stops at zero: 3 becomes 2, 1 becomes 0, and 0 stays 0.
    const Case cases[] = {{Box::State::Idle, 3, 2}, {Box::State::GoingToStack, 1, 0}, {Box::State::InStack, 0, 0}};
    for (const Case& c : cases) {
        TestGame game;
        Player& truck = StartLevel(game);
        // Two boxes let the tower pay for the mistake and still keep one. With an empty tower the
        // same contact would end the level.
        BuildTower(game, 2);
        game.gameManager().scores = c.scoresBefore;
        // Starting just 0.1 above the minimum makes the loss of speed run into the lower bound,
        // which is what the speed check below relies on.
        truck.speed = Authored("minSpeed") + 0.1f;
        Box& box = RoadBox(game, Ahead(game, 30), OtherColor(game));
        box.state = c.state;
        const engine::AudioClip* wrong = ClipOfSound(2);

        truck.OnTriggerContact(*box.coll);
        EXPECT_EQ(game.gameManager().scores, c.scoresAfter);
        EXPECT_TRUE(SoundPlaying(wrong));
        EXPECT_EQ(game::UI::inGameUI->dangerAnimator->currentClip(), "Danger");
        EXPECT_EQ(truck.boxes.size(), 1u);
        EXPECT_FLOAT_EQ(truck.speed, Authored("minSpeed")) << "never below minSpeed";
        EXPECT_NEAR(Velocity(truck).z, Authored("minSpeed"), 1e-4f);
        EXPECT_EQ(game.vibrations(), Patterns{WrongBoxHaptic()});
        EXPECT_EQ(game.gameManager().state, State::Gameplay);
    }
}

TEST(Contacts, ABoxOfAnotherColourWithAnEmptyTowerEndsTheLevel) {
    TestGame game;
    Player& truck = StartLevel(game);
    const float speedBefore = truck.speed;
    Box& box = RoadBox(game, Ahead(game, 3), OtherColor(game));
    // Clearing the log here means that the shakes counted below come from this collision and not
    // from starting the level.
    game.log().Clear();

    ASSERT_TRUE(RunUntil(game, [&] { return game.gameManager().state != State::Gameplay; }));
    EXPECT_EQ(game.gameManager().state, State::Defeat);
    EXPECT_EQ(box.state, Box::State::Idle) << "nothing is removed";
    EXPECT_EQ(game.gameManager().scores, 0);
    // Even the contact that ends the level takes its speed penalty, held at minSpeed like the
    // others.
    EXPECT_FLOAT_EQ(truck.speed, std::max(speedBefore - Authored("speedDecreasing"), Authored("minSpeed")));
    EXPECT_EQ(game.vibrations(), Patterns{WrongBoxHaptic()});
    EXPECT_EQ(game.log().Count(kSmallShake), 2) << "the truck's shake, then the defeat's own";
    EXPECT_EQ(CameraHolder::instance->transform().parent(), truck.camRotator) << "the rig still rides along";
    EXPECT_EQ(truck.state, Player::State::Done);

    // Where it stopped, boxes of either colour touch it again: it stays stopped.
    game.GameSeconds(0.5f);
    // The position is taken after half a second so that the truck has come to rest. Later contacts
    // are compared with it.
    const float stoppedAt = truck.transform().position().z;
    // One box of the truck's colour and one of another, both passed in by hand because the stopped
    // truck can no longer drive to them.
    for (Box* touched : {&RoadBox(game, Ahead(game, 30)), &RoadBox(game, Ahead(game, 32), OtherColor(game))}) {
        truck.OnTriggerContact(*touched->coll);
        game.GameSeconds(1);
        EXPECT_NEAR(truck.transform().position().z, stoppedAt, 0.05f) << "not set rolling on";
    }
}

// Runs the four combinations of wall or saw with an empty tower or three boxes. Each gets a new
// game, so no defeat or thrown box carries over.
TEST(Contacts, AWallOrASawEndsTheLevelAndThrowsTheTowerAtIt) {
    enum class Obstacle { Wall, Saw };
    for (const int towerBoxes : {0, 3}) {
        for (const Obstacle kind : {Obstacle::Wall, Obstacle::Saw}) {
            SCOPED_TRACE(testing::Message() << (kind == Obstacle::Wall ? "wall" : "saw") << ", " << towerBoxes);
            TestGame game;
            Player& truck = StartLevel(game);
            BuildTower(game, towerBoxes);
            // Measured after the tower is built, since the game runs on during that wait and an
            // earlier position would be out of date.
            const engine::Vec3 at = Ahead(game, 3.5f);
            game::Saw* saw = nullptr;
            if (kind == Obstacle::Wall) {
                game.TakeFromPool<game::Wall>("Wall").transform().SetPosition(at);
            } else {
                saw = &game.TakeFromPool<game::Saw>("Saw");
                saw->state = game::Saw::State::Stand;  // standing in the truck's way
                saw->transform().SetPosition(at);
            }
            // A copy, so that the truck's own list can be compared with it after the crash.
            const std::vector<Box*> tower = truck.boxes;
            const engine::AudioClip* crash = ClipOfSound(5);

            // Stepping one physics step at a time stops the test right at the defeat, before
            // further steps can change the thrown boxes' velocities. The limit of 100 steps keeps
            // a missed contact from looping forever.
            int steps = 0;
            while (game.gameManager().state == State::Gameplay && steps++ < 100) game.Steps(1);
            ASSERT_EQ(game.gameManager().state, State::Defeat);
            EXPECT_EQ(truck.state, Player::State::Done);
            EXPECT_NEAR(glm::length(Velocity(truck)), 0, 1e-4f);
            EXPECT_EQ(CameraHolder::instance->transform().parent(), nullptr) << "the rig is left standing";
            EXPECT_TRUE(SoundPlaying(crash));
            if (saw) {
                EXPECT_EQ(saw->state, game::Saw::State::Stand);
            }

            EXPECT_EQ(truck.boxes, tower) << "the tower list is kept until the next level";
            for (Box* box : tower) {
                const float y = box->transform().position().y;
                EXPECT_EQ(box->transform().parent(), nullptr);
                // A thrown box has to leave the truck's hierarchy and become a solid, moving body,
                // or it would go on riding the fork or pass through things.
                EXPECT_FALSE(box->rb->isKinematic());
                EXPECT_TRUE(box->coll->enabled());
                EXPECT_FALSE(box->coll->isTrigger());
                const engine::Vec3 v = box->rb->velocity();
                EXPECT_NEAR(v.x, 0, 1e-3f);
                // The forward speed grows with height: a box at y 0 leaves at 1, one at y 2 at 1.5
                // and one at y 4 at 2.
                EXPECT_NEAR(v.z, 1 + 0.25f * y, 1e-3f) << "higher boxes fly faster toward the obstacle";
            }
        }
    }
}

TEST(Contacts, AfterAnObstacleHitTheRigKeepsItsPoseForTheRestOfTheLevel) {
    TestGame game;
    Player& truck = StartLevel(game);
    game.TakeFromPool<game::Wall>("Wall").transform().SetPosition(Ahead(game, 3.5f));
    ASSERT_TRUE(RunUntil(game, [&] { return game.gameManager().state == State::Defeat; }));
    CameraHolder& rig = *CameraHolder::instance;
    const engine::Vec3 pose = rig.transform().position();
    // A stopped truck would leave the rig in place even if it were still following, so the truck
    // is made to move again.
    truck.rb->SetVelocity({0, 0, 5});  // whatever the truck does now, the rig stays
    game.Seconds(1);
    EXPECT_EQ(rig.state, CameraHolder::State::None);
    EXPECT_NEAR(glm::length(rig.transform().position() - pose), 0, 1e-4f);
}

TEST(Contacts, AGateRecoloursTheTruckAndItsTower) {
    TestGame game;
    Player& truck = StartLevel(game);
    BuildTower(game, 2);
    game::ColorChanger& gate = game.TakeFromPool<game::ColorChanger>("ColorChanger");
    game::GameColor* other = OtherColor(game);
    // The gate gets its colour before it is moved into the truck's path, so the first touch
    // already carries the other colour.
    gate.ApplyGameColor(other);
    gate.transform().SetPosition(Ahead(game, 3));
    const engine::AudioClip* gateSound = ClipOfSound(3);

    ASSERT_TRUE(RunUntil(game, [&] { return truck.gameColor == other; }, 1));
    EXPECT_TRUE(SoundPlaying(gateSound));
    for (Box* box : truck.boxes) EXPECT_EQ(box->gameColor, other);
    EXPECT_EQ(game.gameManager().state, State::Gameplay);
}

TEST(Contacts, ACrashAndTheFinishVibrateWithTheirOwnShortPatternsWithinTheSetting) {
    const Haptic kinds[] = {Haptic::Pop, Haptic::WrongBox, Haptic::Crash, Haptic::Finish};
    for (const Haptic a : kinds) {
        int total = 0;
        // Sums the whole pattern, entry by entry, so the limit applies to the complete vibration
        // and not to its longest part.
        for (const int length : PatternOf(a)) total += length;
        EXPECT_LT(total, 400) << "short: " << static_cast<int>(a);
        for (const Haptic b : kinds) {
            if (a == b) continue;
            EXPECT_NE(PatternOf(a), PatternOf(b));
        }
    }
    EXPECT_EQ(PatternOf(Haptic::Pop), std::vector<int>{15}) << "a collected box keeps its pop";

    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        // The crash and the finish run in separate games, so each recorded list holds a single
        // event and can be compared whole.
        TestGame crash;
        crash.settings().vibrationAllowed = vibration;
        StartLevel(crash);
        crash.TakeFromPool<game::Wall>("Wall").transform().SetPosition(Ahead(crash, 3.5f));
        ASSERT_TRUE(RunUntil(crash, [&] { return crash.gameManager().state == State::Defeat; }));
        EXPECT_EQ(crash.vibrations(), vibration ? Patterns{PatternOf(Haptic::Crash)} : Patterns{});

        TestGame finish;
        finish.settings().vibrationAllowed = vibration;
        Player& truck = StartLevel(finish);
        // The run is started by hand because the final obstacle has no effect while the truck is
        // simply driving.
        truck.StartFinalAcceleration();
        game::Level& level = *finish.links().level;
        level.FinalObstacle()->SetActive(true);
        // The obstacle is raised half a unit above the road point that Ahead returns.
        level.FinalObstacle()->transform().SetPosition(Ahead(finish, 3.5f) + engine::Vec3(0, 0.5f, 0));
        ASSERT_TRUE(RunUntil(finish, [&] { return truck.state == Player::State::Done; }));
        EXPECT_EQ(finish.vibrations(), vibration ? Patterns{PatternOf(Haptic::Finish)} : Patterns{});
    }
}

TEST(Contacts, TheSpeedArrowsStartTheFinishRunOnlyOnce) {
    TestGame game;
    Player& truck = StartLevel(game);
    game::LevelObject& arrows = *game.links().level->FinishZone();
    arrows.gameObject().SetActive(true);
    arrows.transform().SetPosition(Ahead(game, 8));
    ASSERT_TRUE(RunUntil(game, [&] { return truck.state == Player::State::FinalAcceleration; }));
    EXPECT_EQ(game.gameManager().gameplayStage, GameManager::GameplayStage::TappingAtSpeedArrows);
    EXPECT_FLOAT_EQ(truck.finishingForce, 0.1f);

    // 0.7 differs from the starting 0.1, so a second start of the run would show as a reset gauge.
    truck.finishingForce = 0.7f;
    engine::Collider& trigger = *arrows.gameObject().GetComponent<engine::BoxCollider>();
    truck.OnTriggerContact(trigger);
    EXPECT_FLOAT_EQ(truck.finishingForce, 0.7f) << "a second touch changes nothing";
    // The second case: once the run is over, the arrows must not bring the truck back into it.
    truck.state = Player::State::Done;
    truck.OnTriggerContact(trigger);
    EXPECT_EQ(truck.state, Player::State::Done) << "nor does a touch after the run";
}

TEST(Contacts, ObstaclesCountOnlyWhileDrivingAndTheFinalOneOnlyInTheRun) {
    TestGame game;
    Player& truck = StartLevel(game);
    game::Level& level = *game.links().level;
    level.FinalObstacle()->SetActive(true);
    level.FinalObstacle()->transform().SetPosition(Ahead(game, 3.5f) + engine::Vec3(0, 0.5f, 0));
    // Here the wait is expected to run out. The truck has time to reach the obstacle, yet its
    // state stays Moving.
    ASSERT_FALSE(RunUntil(game, [&] { return truck.state != Player::State::Moving; }, 0.6f))
        << "the final obstacle means nothing before the run";
    EXPECT_EQ(game.gameManager().state, State::Gameplay);

    // The final obstacle is switched off before the run starts, since it would now end the run and
    // hide what the wall does.
    level.FinalObstacle()->SetActive(false);
    truck.StartFinalAcceleration();
    game.TakeFromPool<game::Wall>("Wall").transform().SetPosition(Ahead(game, 3.5f));
    game.Seconds(0.6f);
    EXPECT_EQ(game.gameManager().state, State::Gameplay) << "a wall means nothing in the run";
    EXPECT_EQ(truck.state, Player::State::FinalAcceleration);
}
