// The numbers a player feels through the truck: how much one tap fills the finish gauge and how
// fast it drains, taps quicker than the physics, the speed cap after a box, and what the road's
// objects do on contact (a gate recolours the world even in the truck's own colour, a sliding
// saw that is hit stops where it is). Authored values are read from the scene file.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/EffectManager.h"
#include "game/level/ColorChanger.h"
#include "game/level/Saw.h"
#include "game/truck/TruckDriving.h"

using game::Player;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

// A frame far shorter than a physics step: the step is not due in it.
void ShortFrame(TestGame& game) {
    game.scene().Frame(game.scene().time.fixedDeltaTime * 0.125f);
    game.scene().input.BeginFrame();
}

// The truck in its finish run on an emptied road, the gauge at its floor.
Player& InFinishRun(TestGame& game) {
    Player& truck = StartLevel(game);
    for (game::LevelObject* object : game.links().level->levelObjects) object->gameObject().SetActive(false);
    truck.StartFinalAcceleration();
    EXPECT_FLOAT_EQ(truck.finishingForce, 0.1f);
    return truck;
}

engine::Vec3 Ahead(TestGame& game, float ahead) {
    const engine::Vec3 p = TruckOf(game).transform().position();
    return {p.x, 0, p.z + ahead};
}

void ExpectRgbNear(engine::Color actual, engine::Color expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace

TEST(FinishGauge, ATapAddsTheTapForceAndEachStepTakesTheLoss) {
    TestGame game;
    Player& truck = InFinishRun(game);
    const float tap = Authored("finishingTapForce"), loss = Authored("finishingForceLose");

    game.Press(270, 700);
    StepFrame(game);  // the step's loss stops at the floor, then the tap
    game.Release();
    EXPECT_NEAR(truck.finishingForce, 0.1f + tap, 1e-5f);

    truck.finishingForce = 0.9f;
    for (int step = 1; step <= 3; ++step) {
        StepFrame(game);
        EXPECT_NEAR(truck.finishingForce, 0.9f - static_cast<float>(step) * loss, 1e-5f) << "step " << step;
    }
}

// Frames come faster than physics steps on a quick phone: every tap counts, not one per step.
TEST(FinishGauge, EveryTapBetweenTwoStepsCounts) {
    TestGame game;
    Player& truck = InFinishRun(game);
    const float tap = Authored("finishingTapForce");
    // Right after a step, so the next is not due for a while.
    const std::uint64_t before = game.scene().time.fixedStepCount;
    while (game.scene().time.fixedStepCount == before) ShortFrame(game);
    const std::uint64_t steps = game.scene().time.fixedStepCount;
    for (int i = 0; i < 3; ++i) {
        game.Press(270, 700);
        ShortFrame(game);
        game.Release();
        ShortFrame(game);
    }
    ASSERT_EQ(game.scene().time.fixedStepCount, steps) << "the taps came between two steps";
    EXPECT_NEAR(truck.finishingForce, std::min(0.1f + 3 * tap, 1.0f), 1e-5f);
}

TEST(Contacts, ABoxTakenAboveMaxSpeedBringsTheSpeedDownToIt) {
    TestGame game;
    Player& truck = StartLevel(game);
    const float maxSpeed = Authored("maxSpeed");
    truck.speed = maxSpeed + 1;
    truck.OnTriggerContact(*RoadBox(game, Ahead(game, 30)).coll);
    ASSERT_EQ(truck.boxes.size(), 1u);
    EXPECT_FLOAT_EQ(truck.speed, maxSpeed);
    EXPECT_NEAR(Velocity(truck).z, maxSpeed, 1e-3f);
}

// Sky and sea fade to the gate's colour over 0.2 s, whether or not the truck wears it already.
TEST(Contacts, AGateFadesSkyAndSeaToItsColourEvenInTheTrucksOwn) {
    for (const bool ownColour : {true, false}) {
        SCOPED_TRACE(ownColour ? "own colour" : "another colour");
        TestGame game;
        Player& truck = StartLevel(game);
        game.GameSeconds(0.3f);  // the menu's own fade is over
        game::EffectManager& effects = *game::EffectManager::instance;
        game::GameColor* colour = ownColour ? truck.gameColor : OtherColor(game);
        effects.skySprite->color = engine::Color::Black();
        effects.oceanMaterial->SetBaseColor(engine::Color::Black());
        game::ColorChanger& gate = game.TakeFromPool<game::ColorChanger>("ColorChanger");
        gate.ApplyGameColor(colour);
        const engine::AudioClip* gateSound = ClipOfSound(3);

        truck.OnTriggerContact(*gate.gameObject().GetComponent<engine::BoxCollider>());
        EXPECT_EQ(truck.gameColor, colour);
        EXPECT_TRUE(SoundPlaying(gateSound));
        game.Frames(6);  // 0.1 s: half way
        const engine::Color c = colour->color;
        ExpectRgbNear(effects.skySprite->color, {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1}, 0.05f);
        game.Frames(7);
        ExpectRgbNear(effects.skySprite->color, colour->color);
        EXPECT_FLOAT_EQ(effects.skySprite->color.a, 1);
        ExpectRgbNear(effects.oceanMaterial->baseColor(), colour->color);
    }
}

TEST(Contacts, ASlidingSawThatIsHitStopsWhereItIs) {
    TestGame game;
    Player& truck = StartLevel(game);
    game::Saw& saw = game.TakeFromPool<game::Saw>("Saw");
    saw.transform().SetPosition(Ahead(game, 6));
    saw.Initialize();
    game.Frames(3);
    const float before = saw.transform().position().x;
    game.Frames(3);
    ASSERT_NE(saw.transform().position().x, before) << "the saw slides on its rail";

    engine::Collision hit;
    hit.collider = saw.gameObject().GetComponent<engine::BoxCollider>();
    hit.gameObject = &saw.gameObject();
    truck.OnPhysicalContact(hit);
    EXPECT_EQ(saw.state, game::Saw::State::Stand);
    const float stoppedAt = saw.transform().position().x;
    game.Frames(30);
    EXPECT_EQ(saw.transform().position().x, stoppedAt);
}
