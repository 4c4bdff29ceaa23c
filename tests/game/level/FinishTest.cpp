/*
 * Builds a level through to its finish and checks where the finish objects stand, how the
 * multiplier zones are labelled, and what happens when a box falls into one. BuildUpToFinish stops
 * just before the finish, and one more BuildNextZone call places it. The multiplier zones share
 * one material, so a capture recolours the whole row, and a capture also changes the level's last
 * zone, the camera target and the multiplier of the flow. The Capture tests start from a finished
 * level and let the physics deliver the box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelScene.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "game/level/Box.h"
#include "game/level/MultiplierZone.h"
#include "game/util/QuillerColors.h"

using namespace level_testing;
using game::Level;
using game::MultiplierZone;

namespace {

engine::Vec3 At(const engine::GameObject& o) { return o.transform().position(); }

// Builds the level up to its last zone; returns the cursor the finish area starts at.
float BuildUpToFinish(LevelScene& s) {
    // Prepare must come first, since it picks the pattern that the loop then uses up. The finish
    // is not part of the pattern, so it is still unbuilt when the loop ends.
    s.Prepare();
    while (!s.level().buildPattern->AllZonesAreBuilt()) s.level().BuildNextZone();
    return s.level().lastBuiltZ;
}

}  // namespace

TEST(Finish, LayoutFollowsTheCursor) {
    LevelScene s;
    const float z = BuildUpToFinish(s);
    Level& level = s.level();
    // Capturing starts only after the ordinary zones are built, so the count below covers the
    // finish call alone.
    engine::LogCapture log;
    level.BuildNextZone();

    EXPECT_EQ(log.Count("Finish zone."), 1);
    EXPECT_EQ(At(*level.Road()), engine::Vec3(0, -0.1f, z - 220));
    EXPECT_EQ(At(level.FinishZone()->gameObject()), engine::Vec3(0, 0, z + 15));
    EXPECT_EQ(At(*level.FinalObstacle()), engine::Vec3(0, 0.5f, z + 30.5f)) << "authored height kept";
    EXPECT_EQ(At(*level.FinalWall()), engine::Vec3(0, 0, z + 352));
    for (const engine::GameObject* shown :
         {&level.FinishZone()->gameObject(), level.finishLabel, level.FinalObstacle(), level.FinalWall()})
        EXPECT_TRUE(shown->activeInHierarchy()) << shown->name();
    EXPECT_FLOAT_EQ(level.lastBuiltZ, z + 352);
    EXPECT_EQ(level.maxMultiplier, 9);
    EXPECT_EQ(level.lastZoneType, Level::ZoneType::FinishZone);

    const auto zones = s.Placed<MultiplierZone>();
    ASSERT_EQ(zones.size(), 46u);
    const engine::Material& shared = *s.effects().multiplierZoneMaterial;
    EXPECT_EQ(shared.baseColor(), s.effects().defaultMultiplierZoneColor);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        EXPECT_EQ(At(zones[i]->gameObject()), engine::Vec3(0, -0.07f, z + 33.5f + 7 * static_cast<float>(i)));
        EXPECT_EQ(zones[i]->state, MultiplierZone::State::Uncovered);
        // Compares addresses, not colours: a zone with its own copy of the material would look
        // right here but would miss the colour change at a capture.
        EXPECT_EQ(zones[i]->renderer->sharedMaterial.get(), &shared);
    }
    // The multiplier grows by 0.2 per zone: index 22 gives 1 + 22 * 0.2 = 5.4, and the last index,
    // 45, gives 10.0. Whole numbers keep their decimal in the label.
    const struct {
        std::size_t index;
        float multiplier;
        const char* label;
    } labels[] = {{0, 1.0f, "x1.0"}, {1, 1.2f, "x1.2"}, {4, 1.8f, "x1.8"}, {22, 5.4f, "x5.4"}, {45, 10.0f, "x10.0"}};
    for (const auto& c : labels) {
        EXPECT_FLOAT_EQ(zones[c.index]->multiplier, c.multiplier);
        EXPECT_EQ(zones[c.index]->label->text, c.label);
    }

    // Once the finish stands, a further call must change nothing: no new objects, no move of the
    // cursor and no log line.
    const std::size_t placed = level.levelObjects.size();
    log.Clear();
    level.BuildNextZone();
    EXPECT_EQ(level.levelObjects.size(), placed);
    EXPECT_FLOAT_EQ(level.lastBuiltZ, z + 352);
    EXPECT_FALSE(log.Contains("Finish zone."));
}

// The multiplier labels write a point whatever the device culture writes.
TEST(Finish, LabelsUseAPointOnACommaDevice) {
    // The current culture is shared by the whole test program, so it is saved here and put back
    // before the expectation, whatever that finds.
    const game::NumberCulture device = game::NumberCulture::Current();
    game::NumberCulture::SetCurrent(game::NumberCulture::FromLocaleName("de_DE.UTF-8"));
    LevelScene s;
    game::GameSettings::instance->SetupCultureInfo();  // as start-up does
    BuildUpToFinish(s);
    s.level().BuildNextZone();
    game::NumberCulture::SetCurrent(device);
    EXPECT_EQ(s.Placed<MultiplierZone>()[1]->label->text, "x1.2");
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        BuildUpToFinish(s);
        s.level().BuildNextZone();
        zones = s.Placed<MultiplierZone>();
    }

    // Turns a multiplier into its place in the row, five zones to each whole step: 2.6 gives 1.6 *
    // 5 = 8. The product may come out just under 8 in floating point, so it is rounded, not cut
    // off. A multiplier outside the row makes at() throw.
    MultiplierZone& Zone(float multiplier) { return *zones.at(static_cast<std::size_t>(std::lround((multiplier - 1) * 5))); }

    // A body like a box of a launched tower, falling into the zone from just above its floor.
    engine::GameObject& Drop(MultiplierZone& zone, const char* tag = "Box") {
        game::Box& box = *s.scene.pool.Take<game::Box>("Box");
        box.coll->tag = tag;
        // A road box is a kinematic trigger and would hang in the air. With both switched off it
        // falls as a solid body, and the 30 frames below give it half a second to reach the zone.
        box.coll->SetTrigger(false);
        box.rb->SetKinematic(false);
        box.transform().SetPosition(At(zone.gameObject()) + engine::Vec3(0, 0.5f, 0));
        for (int i = 0; i < 30; ++i) s.scene.Frame(1.0f / 60);
        return box.gameObject();
    }

    engine::Color ZoneColor() { return s.effects().multiplierZoneMaterial->baseColor(); }
    // The position on the gradient is 0 at x1.0, 0.5 at x5.5 and 1 at x10.0. For x2.6 it is 1.6 /
    // 9, about 0.18.
    engine::Color Gradient(float multiplier) {
        // From the authored base through dark purple to magenta at x10.0.
        return game::QuillerColors::TripleColorGradient(s.effects().defaultMultiplierZoneColor,
                                                        {0.25f, 0, 0.5f, 1}, {1, 0, 1, 1}, (multiplier - 1) / 9);
    }

    LevelScene s;
    std::vector<MultiplierZone*> zones;
};

TEST_F(Capture, ABoxCapturesTheZoneOnce) {
    MultiplierZone& zone = Zone(2.6f);
    Drop(zone);
    ASSERT_EQ(zone.state, MultiplierZone::State::Captured);
    // Static, so it belongs to all zones together. It is kept here to show that the second box
    // does not renew it.
    const float capturedAt = MultiplierZone::lastCheckTime;
    EXPECT_GT(capturedAt, 0);
    EXPECT_LE(capturedAt, s.scene.time.time);
    EXPECT_FALSE(zone.Collider()->enabled());
    EXPECT_FALSE(zone.Wall()->activeSelf());
    EXPECT_NEAR(zone.label->transform().localEulerAngles().x, 90, 1e-3f);
    EXPECT_EQ(zone.label->transform().localPosition(), engine::Vec3(0, 0.1f, 0));
    EXPECT_TRUE(zone.Confetti()->gameObject().activeSelf());
    EXPECT_TRUE(zone.Confetti()->isPlaying());
    EXPECT_EQ(s.level().lastMultiplierZone, &zone);
    EXPECT_EQ(game::CameraHolder::instance->target, &zone.transform());
    EXPECT_FLOAT_EQ(s.flow().multiplier, 2.6f);
    EXPECT_EQ(ZoneColor(), Gradient(2.6f));

    Drop(zone);  // a second box into the captured zone
    EXPECT_EQ(MultiplierZone::lastCheckTime, capturedAt);
    EXPECT_FLOAT_EQ(s.flow().multiplier, 2.6f);
}

// Two values follow different rules. The multiplier keeps the highest capture, while the colour
// and the last zone follow the latest one, even when it is worth less.
TEST_F(Capture, MultiplierOnlyRisesWhileTheRowShowsTheLastZone) {
    Drop(Zone(3.0f));
    Drop(Zone(2.0f));
    EXPECT_EQ(Zone(2.0f).state, MultiplierZone::State::Captured);
    EXPECT_FLOAT_EQ(s.flow().multiplier, 3.0f);
    EXPECT_EQ(s.level().lastMultiplierZone, &Zone(2.0f));
    EXPECT_EQ(ZoneColor(), Gradient(2.0f));
}

TEST_F(Capture, TheFirstZoneGivesExactlyTheDefaultColour) {
    // The row already has the default colour before any capture. Black makes sure that the colour
    // found afterwards was written by the capture.
    s.effects().multiplierZoneMaterial->SetBaseColor(engine::Color::Black());
    Drop(Zone(1.0f));
    EXPECT_EQ(Zone(1.0f).state, MultiplierZone::State::Captured);
    EXPECT_EQ(ZoneColor(), s.effects().defaultMultiplierZoneColor);
    EXPECT_FLOAT_EQ(s.flow().multiplier, 1.0f);
}

TEST_F(Capture, OnlyBoxesCapture) {
    MultiplierZone& zone = Zone(4.0f);
    // Neither another tag nor an empty one may capture, although both bodies fall just as a box
    // does. The multiplier stays at its starting value of 1.
    Drop(zone, "Saw");
    Drop(zone, "");
    EXPECT_EQ(zone.state, MultiplierZone::State::Uncovered);
    EXPECT_EQ(s.level().lastMultiplierZone, nullptr);
    EXPECT_FLOAT_EQ(s.flow().multiplier, 1.0f);
}

// A zone taken again for the next level is waiting for a box, with its label standing.
TEST_F(Capture, ANewLevelUncoversTheZones) {
    // Leaves one zone captured, so that the second build has a lowered label, a hidden wall and a
    // changed colour to undo.
    Drop(Zone(5.0f));
    BuildUpToFinish(s);
    s.level().BuildNextZone();
    for (const MultiplierZone* zone : s.Placed<MultiplierZone>()) {
        EXPECT_EQ(zone->state, MultiplierZone::State::Uncovered);
        EXPECT_TRUE(zone->Collider()->enabled());
        EXPECT_TRUE(zone->Wall()->activeSelf());
        EXPECT_FALSE(zone->Confetti()->gameObject().activeSelf());
        EXPECT_EQ(zone->label->transform().localRotation(), engine::Quat(1, 0, 0, 0));
        EXPECT_EQ(zone->label->transform().localPosition(), engine::Vec3(0, 0.6f, 0));
    }
    EXPECT_EQ(ZoneColor(), s.effects().defaultMultiplierZoneColor);
}
