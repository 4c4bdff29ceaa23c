/*
 * Checks the objects on the road one kind at a time: boxes, saws and colour gates. They come from
 * a pool and are used again, so their initialising methods must undo whatever the last use left
 * behind, and several tests spoil an object first to prove it. Frames moves the scene on where a
 * test needs physics or fixed steps. Colours are applied through shared materials, apart from
 * particles, which keep the colour they were emitted with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "LevelScene.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/Saw.h"

using namespace level_testing;
using game::Box;

namespace {

// Each frame is a sixtieth of a second, so 10 frames are about 0.17 seconds.
void Frames(LevelScene& s, int count) {
    for (int i = 0; i < count; ++i) s.scene.Frame(1.0f / 60);
}

}  // namespace

// Boxes knocked off, carried away or stacked come back from the pool as road boxes.
TEST(Box, ABoxTakenAgainLiesOnTheRoadAsNew) {
    LevelScene s;
    s.Prepare();
    Box* neighbour = s.level().boxes.back();
    // Every property that the second Prepare must restore is first set to something a road box
    // never has. A property left alone here would pass below even if nothing reset it.
    for (Box* box : s.level().boxes) {
        box->state = Box::State::GoingToStack;
        box->boxAbove = neighbour;
        box->boxBelow = neighbour;
        box->coll->SetTrigger(false);
        box->coll->SetEnabled(false);
        box->rb->SetKinematic(false);
        box->transform().SetLocalEulerAngles({30, 40, 50});
    }
    Frames(s, 2);
    // Prepared with another colour than before, so a box that kept its old material would show up
    // in the comparison with its new game colour.
    s.Prepare(s.colors()[1]);
    for (const Box* box : s.level().boxes) {
        EXPECT_EQ(box->state, Box::State::Idle);
        EXPECT_TRUE(box->coll->enabled());
        EXPECT_TRUE(box->coll->isTrigger());
        EXPECT_TRUE(box->rb->isKinematic());
        EXPECT_EQ(box->transform().localRotation(), engine::Quat(1, 0, 0, 0));
        EXPECT_EQ(box->boxAbove, nullptr);
        EXPECT_EQ(box->boxBelow, nullptr);
        EXPECT_EQ(box->Renderer()->sharedMaterial, box->gameColor->material);
    }
}

TEST(Box, StackPreparationAndColourCopy) {
    LevelScene s;
    Box& box = *s.scene.pool.Take<Box>("Box");
    box.ApplyGameColor(s.colors()[0]);
    box.InitializeOnGround();
    // The box serves as its own neighbour, just to have a link that is not null for
    // InitializeInStack to clear.
    box.boxAbove = &box;
    box.transform().SetLocalEulerAngles({0, 90, 0});
    box.InitializeInStack();
    EXPECT_EQ(box.state, Box::State::InStack);
    EXPECT_FALSE(box.coll->enabled());
    EXPECT_TRUE(box.rb->isKinematic());
    EXPECT_EQ(box.transform().localRotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(box.boxAbove, nullptr);

    Box& other = *s.scene.pool.Take<Box>("Box");
    other.ApplyGameColor(s.colors()[2]);
    // CopyBox takes over the colour only. The state and the place belong to the box itself and
    // must survive the copy.
    const engine::Vec3 place = box.transform().position();
    box.CopyBox(other);
    EXPECT_EQ(box.gameColor, s.colors()[2]);
    EXPECT_EQ(box.Renderer()->sharedMaterial, s.colors()[2]->material);
    EXPECT_EQ(box.state, Box::State::InStack);
    EXPECT_EQ(box.transform().position(), place);
}

TEST(Box, TestPhysicsThrowsTheBoxForward) {
    LevelScene s;
    Box& box = *s.scene.pool.Take<Box>("Box");
    box.InitializeOnGround();
    box.Editor_TestPhysics();
    EXPECT_EQ(box.transform().position(), engine::Vec3(2, 5, 0));
    EXPECT_FALSE(box.rb->isKinematic());
    EXPECT_FALSE(box.coll->isTrigger());
    EXPECT_EQ(box.rb->velocity(), engine::Vec3(0, 1, 20));
    // The spin is drawn at random, so only its limits can be checked: 10 to 20 about x and up to
    // 15 either way about z.
    const engine::Vec3 spin = box.rb->angularVelocity();
    EXPECT_GE(spin.x, 10);
    EXPECT_LE(spin.x, 20);
    EXPECT_EQ(spin.y, 0);
    EXPECT_GE(spin.z, -15);
    EXPECT_LE(spin.z, 15);
    // At 20 units a second the box covers about 3.3 units in these 10 frames, well past the 2
    // asked for.
    Frames(s, 10);
    EXPECT_GT(box.transform().position().z, 2) << "it flies";
}

TEST(Saw, StrafesOnItsRailAndSpinsInEveryState) {
    LevelScene s;
    game::Saw& saw = *s.scene.pool.Take<game::Saw>("Saw");
    saw.transform().SetPosition({0, 0, 40});
    saw.Initialize();
    EXPECT_EQ(saw.state, game::Saw::State::Strafing);
    saw.SetTimeOffset(3);
    Frames(s, 20);
    // The saw's place depends on the fixed clock, not on its own start: x is 2.5 * sin(t +
    // offset), so it swings 2.5 to each side and an offset shifts the phase. The height and the z
    // given before Initialize stay as they were.
    const float t = static_cast<float>(s.scene.time.fixedTime);
    EXPECT_NEAR(saw.transform().position().x, 2.5f * std::sin(t + 3), 1e-4f);
    EXPECT_EQ(saw.transform().position().y, 0);
    EXPECT_EQ(saw.transform().position().z, 40);
    EXPECT_NEAR(saw.gameObject().FindChild("Rail")->transform().position().x, 0, 1e-5f) << "the rail stays centred";

    // A standing saw keeps its x but goes on turning its blade.
    saw.state = game::Saw::State::Stand;
    const float x = saw.transform().position().x;
    const float spin = saw.Blade()->localEulerAngles().z;
    const std::uint64_t steps = s.scene.time.fixedStepCount;
    Frames(s, 10);
    // The blade turns by 6.66 degrees in each fixed step, not in each frame, so the steps are
    // counted: 10 steps would make 66.6 degrees. Both sides are normalised because the angle read
    // back may have passed a full turn.
    const auto turned = static_cast<float>(s.scene.time.fixedStepCount - steps);
    EXPECT_EQ(saw.transform().position().x, x);
    EXPECT_NEAR(engine::NormalizeAngle(spin - saw.Blade()->localEulerAngles().z), engine::NormalizeAngle(6.66f * turned),
                1e-2f);
}

TEST(Saw, PhaseIsAWholeNumberOfSecondsFromZeroToFive) {
    LevelScene s;
    game::Saw& saw = *s.scene.pool.Take<game::Saw>("Saw");
    std::set<float> offsets;
    for (int i = 0; i < 200; ++i) {
        // Set to another state in each round, so that the Strafing found below can only come from
        // Initialize.
        saw.state = game::Saw::State::Stand;
        saw.Initialize();
        EXPECT_EQ(saw.state, game::Saw::State::Strafing);
        offsets.insert(saw.TimeOffset());
    }
    // With 200 draws a missing value is very unlikely, so this pins both ends, 0 and 5, and rules
    // out fractions.
    EXPECT_EQ(offsets, (std::set<float>{0, 1, 2, 3, 4, 5}));
}

TEST(ColorChanger, NewColourTintsOnlyParticlesEmittedAfterIt) {
    LevelScene s;
    game::ColorChanger& gate = *s.scene.pool.Take<game::ColorChanger>("ColorChanger");
    gate.ApplyGameColor(s.colors()[0]);
    engine::ParticleSystem& ps = *gate.Particles();
    // Removes particles that are already alive, so the list holds just the two groups of five in
    // the order they were emitted.
    ps.Clear();
    ps.Emit(5);
    gate.ApplyGameColor(s.colors()[1]);
    ps.Emit(5);
    ASSERT_EQ(ps.alive().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(ps.alive()[i].color, s.colors()[i < 5 ? 0 : 1]->color) << i;
    EXPECT_EQ(gate.gameColor, s.colors()[1]);
    EXPECT_EQ(gate.Renderer()->sharedMaterial, s.colors()[1]->material);
    const engine::Color panel = gate.Panel()->sharedMaterial->baseColor();
    EXPECT_EQ(panel.r, s.colors()[1]->color.r);
    EXPECT_LT(panel.a, 1) << "the panel is see-through";

    engine::LogCapture log;
    gate.Editor_CheckMainModule();
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 looks only at the start of the line, so the text must begin with this
    // prefix.
    EXPECT_EQ(log.Lines()[0].text.rfind("MainModule: ", 0), 0u);
}
