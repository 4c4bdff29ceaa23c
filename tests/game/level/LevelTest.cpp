/*
 * Builds levels from small zone patterns and checks what was placed: positions, colours, sides and
 * what is cleared away. Prepare on a LevelScene builds the opening line of boxes and a first part
 * that reaches z 75 or the finish. To isolate one zone, a test puts it after the filler zones,
 * calls PrepareAfterFiller, then BuildNext, which records the cursor, the current colour and the
 * new objects. Objects come back in placement order, so tests index them directly. Randomly drawn
 * values are checked as ranges, with several seeds or repeated zones to show that the variants
 * occur. The main menu test runs a whole TestGame instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "LevelZoneSteps.h"
#include "engine/core/ObjectPool.h"
#include "game/level/ColorChanger.h"
#include "game/level/MultiplierZone.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"
#include "support/TestGame.h"

using namespace level_testing;
using game::Box;
using game::ColorChanger;
using game::GameColor;
using game::Level;
using game::LevelObject;
using ZoneType = game::Level::ZoneType;

namespace {

engine::Vec3 At(const LevelObject* o) { return o->transform().position(); }

// A step is three half depths, so a box one unit deep gives 3 * 0.5 = 1.5. Positions then fall on
// whole and half units, which lets the spacing be written out as plain numbers.
std::string WithBoxDepthOne() {
    return LevelScene::Replace(ReadAsset("scene.toml"), "boxSize", "[1.0, 1.0, 1.0]");
}

// The authored scene without its fifth colour, for the rule that four lanes show all four.
std::string WithFourColors() {
    // The entry is cut out as text: from its name back to the nearest [[colors]] header, then on
    // to the blank line that ends it. The two characters added to the end take both newlines
    // along, so the next block starts cleanly. The entry must therefore be followed by a blank
    // line with bare newline endings.
    std::string text = ReadAsset("scene.toml");
    const std::size_t name = text.find("name = \"Purple\"");
    const std::size_t start = text.rfind("[[colors]]", name);
    const std::size_t end = text.find("\n\n", name);
    return text.erase(start, end + 2 - start);
}

}  // namespace

// One scene is prepared again for each colour, so this also shows that a second Prepare starts
// over at z 10 instead of building on from the level before.
TEST(Level, OpensWithTenBoxesOfTheStartColourOnTheCentreLine) {
    LevelScene s;
    for (GameColor* start : s.colors()) {
        s.Prepare(start);
        const auto boxes = s.Placed<Box>();
        // An assertion that stops the test, because the loop below indexes ten boxes.
        ASSERT_GE(boxes.size(), 10u);
        const float d = BoxStep(*boxes[0]);
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(Near(At(boxes[i]), {0, 0, 10 + d * static_cast<float>(i)})) << "box " << i;
            EXPECT_EQ(boxes[i]->gameColor, start);
            EXPECT_EQ(boxes[i]->state, Box::State::Idle);
        }
        EXPECT_GE(s.level().lastBuiltZ, 75);
    }
}

// The spacing of the zone builders, on a box one unit deep (d = 1.5).
TEST(Level, ZoneSpacingOfTheWorkedExample) {
    // After each zone the cursor stands past its last object. The opening line ends at 10 + 9 *
    // 1.5 = 23.5, cursor 25; the gate is 5 on at 30, cursor 33; the rows run from 38 to 51.5,
    // cursor 53; the curve starts at 58 and ends at 77.5, cursor 79. That is past 75, so the first
    // part stops there and no finish is added.
    LevelScene s(TestPatternLevels("\"ColorChanger\", \"TwoRows\", \"SinCurve\""), WithBoxDepthOne());
    s.Prepare();
    Level& level = s.level();
    const auto& objects = level.levelObjects;
    // Opening boxes, one gate, ten rows of two, and fourteen curve boxes, since 20 / 1.5 rounds up
    // to 14. The indexes below follow from these counts: 10 is the gate, 11 to 30 the rows, 31 to
    // 44 the curve.
    ASSERT_EQ(objects.size(), 10u + 1u + 20u + 14u);
    EXPECT_FLOAT_EQ(At(objects[9]).z, 23.5f);
    EXPECT_TRUE(Near(At(objects[10]), {0, 0, 30}));  // the gate
    EXPECT_FLOAT_EQ(At(objects[11]).z, 38);               // first row of two
    EXPECT_FLOAT_EQ(At(objects[30]).z, 51.5f);            // last row of two
    EXPECT_FLOAT_EQ(At(objects[31]).z, 58);               // the curve
    EXPECT_FLOAT_EQ(At(objects[44]).z, 77.5f);
    EXPECT_FLOAT_EQ(level.lastBuiltZ, 79);
    EXPECT_EQ(level.lastZoneType, ZoneType::SinCurve);
}

// Every row of a multi-lane zone: lanes at their x, distinct colours, exactly one lane in the
// current colour, and that lane is not always the same one.
TEST(Level, MultiLaneZonesOfferTheCurrentColourInExactlyOneLane) {
    const struct {
        const char* zone;
        std::vector<float> laneX;
        bool fourColors;
    } cases[] = {
        {"TwoRows", {-1, 1}, false},
        {"ThreeRows", {-2, 0, 2}, false},
        {"FourRows", {-2.25f, -0.75f, 0.75f, 2.25f}, false},
        {"FourRows", {-2.25f, -0.75f, 0.75f, 2.25f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.fourColors ? " with four colours" : ""));
        std::string zones;
        // Each zone gets a gate before it, so the current colour differs from one zone to the
        // next. The list ends in a comma, which TOML allows in an array.
        for (int i = 0; i < 12; ++i) zones += std::string("\"ColorChanger\", \"") + c.zone + "\", ";
        // An empty scene text selects the authored file, which has five colours.
        LevelScene s(AfterFiller(zones), c.fourColors ? WithFourColors() : std::string());
        ASSERT_EQ(s.colors().size(), c.fourColors ? 4u : 5u);
        PrepareAfterFiller(s);
        std::set<std::size_t> currentLanes;
        for (int zone = 0; zone < 12; ++zone) {
            BuildNext(s);  // a gate: the current colour changes
            const ZoneBuild build = BuildNext(s);
            const auto boxes = build.Of<Box>();
            const std::size_t lanes = c.laneX.size();
            ASSERT_EQ(boxes.size(), 10 * lanes);
            EXPECT_FLOAT_EQ(At(boxes[0]).z, build.cursorBefore + 5);
            for (std::size_t row = 0; row < 10; ++row) {
                std::set<GameColor*> colors;
                int current = 0;
                for (std::size_t lane = 0; lane < lanes; ++lane) {
                    // Boxes are placed row by row, lane by lane within a row: with three lanes,
                    // row 2, lane 1 is box 2 * 3 + 1 = 7.
                    const Box* box = boxes[row * lanes + lane];
                    EXPECT_FLOAT_EQ(At(box).x, c.laneX[lane]);
                    EXPECT_FLOAT_EQ(At(box).z, At(boxes[row * lanes]).z);
                    EXPECT_EQ(box->gameColor, boxes[lane]->gameColor) << "a lane keeps its colour";
                    colors.insert(box->gameColor);
                    // The colour was noted before the zone was built, so it is the one set by the
                    // gate just before, which the truck would be carrying on arrival.
                    if (box->gameColor == build.colorBefore) {
                        ++current;
                        currentLanes.insert(lane);
                    }
                }
                // As many different colours as lanes means no two lanes share one. With four
                // colours in the scene, a four-lane row has to show them all.
                EXPECT_EQ(colors.size(), lanes);
                EXPECT_EQ(current, 1);
            }
        }
        // Collected over all twelve zones of the case, since a single zone keeps its current
        // colour in one lane throughout.
        EXPECT_GT(currentLanes.size(), 1u);
    }
}

TEST(Level, GatesChangeTheColourAndStandFiveOrFiveAndAHalfApart) {
    LevelScene s(AfterFiller("\"ColorChanger\", \"ColorChanger\", \"OneRow\""));
    PrepareAfterFiller(s);
    const ZoneBuild first = BuildNext(s);
    const ZoneBuild second = BuildNext(s);
    const ZoneBuild row = BuildNext(s);
    const auto gate1 = first.Of<ColorChanger>().at(0);
    const auto gate2 = second.Of<ColorChanger>().at(0);
    EXPECT_TRUE(Near(At(gate1), {0, 0, first.cursorBefore + 5}));
    // A gate leaves the cursor 3 past itself, and a gate straight after another adds 2.5 instead
    // of the usual 5: 3 + 2.5 = 5.5.
    EXPECT_FLOAT_EQ(At(gate2).z, At(gate1).z + 5.5f);
    EXPECT_FLOAT_EQ(second.cursorAfter, At(gate2).z + 3);
    EXPECT_NE(gate1->gameColor, first.colorBefore);
    EXPECT_NE(gate2->gameColor, gate1->gameColor);
    // The filler is made of one-row zones, so the level's list holds just these two gates, in the
    // order they were built.
    EXPECT_EQ(s.level().colorChangers, (std::vector<ColorChanger*>{gate1, gate2}));
    for (const Box* box : row.Of<Box>()) EXPECT_EQ(box->gameColor, gate2->gameColor);
}

TEST(Level, SawGapDependsOnTheZoneBefore) {
    const struct {
        const char* before;
        int minGap, maxGap;
        bool afterObstacle;  // the saw joins a run and may be moved on to leave a way through
    } cases[] = {
        {"ColorChanger", 5, 5, false}, {"SomeWalls", 5, 5, true}, {"Saw", 5, 5, true},
        {"OneRow", 2, 4, false},       {"FourRows", 2, 4, false}, {"SinCurve", 2, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::set<float> gaps;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            LevelScene s(AfterFiller(std::string("\"") + c.before + "\", \"Saw\""), {}, seed);
            PrepareAfterFiller(s);
            BuildNext(s);
            const ZoneBuild build = BuildNext(s);
            const auto* saw = build.Of<game::Saw>().at(0);
            const float gap = At(saw).z - build.cursorBefore;
            // After a gate or boxes the gap is a whole number of units. After a wall or saw it may
            // have grown by clearance steps, so it is measured in those.
            const float step = c.afterObstacle ? game::Level::kClearanceStep : 1.0f;
            EXPECT_NEAR(gap / step, std::round(gap / step), 1e-3f) << "whole steps: " << gap;
            EXPECT_EQ(At(saw).x, 0);
            // A saw leaves the cursor at its own z, with no room added behind it; the next zone's
            // gap counts from the saw itself.
            EXPECT_EQ(build.cursorAfter, At(saw).z);
            EXPECT_GE(gap, c.minGap - 1e-3f);
            // There is no upper limit after an obstacle, because the saw is moved on as far as it
            // takes to leave a way through.
            if (!c.afterObstacle) {
                EXPECT_LE(gap, c.maxGap + 1e-3f);
            }
            EXPECT_EQ(saw->state, game::Saw::State::Strafing);
            EXPECT_GE(saw->TimeOffset(), 0);
            EXPECT_LE(saw->TimeOffset(), 5);
            // Rounding to the nearest quarter folds float noise into one entry, so 2.9999 and
            // 3.0001 both count as 3.
            gaps.insert(std::round(gap * 4) / 4);
        }
        if (c.minGap != c.maxGap) {
            EXPECT_EQ(gaps.size(), 3u) << "2, 3 and 4 all occur";
        } else {
            // The set is sorted, so its first entry is the smallest gap. At least one of the
            // twelve seeds has to place the saw without moving it on.
            EXPECT_EQ(*gaps.begin(), static_cast<float>(c.minGap)) << "the rule's gap where it leaves a way through";
        }
    }
}

// Walls flip sides before each one, across wall zones and across levels.
TEST(Level, WallsAlternateSidesAcrossZonesAndLevels) {
    LevelScene s(TestPatternLevels("\"SomeWalls\", \"SomeWalls\""));
    // The side is static state shared by all walls, and Prepare is expected to leave it alone. It
    // is set once, before the first level, so that the alternation can be followed through all
    // three.
    game::Wall::sign = 1;
    std::vector<float> xs;
    for (int level = 0; level < 3; ++level) {
        s.Prepare();  // both wall zones fit in the first part
        ASSERT_TRUE(s.level().buildPattern->AllZonesAreBuilt());
        float previousZ = 0;
        const auto walls = s.Placed<game::Wall>();
        // Two zones of two to five walls each.
        ASSERT_GE(walls.size(), 4u);
        ASSERT_LE(walls.size(), 10u);
        for (const game::Wall* wall : walls) {
            const engine::Vec3 p = At(wall);
            EXPECT_GE(std::fabs(p.x), 0.5f);
            EXPECT_LE(std::fabs(p.x), 2.0f);
            EXPECT_EQ(p.y, 0);
            // Zero stands for no wall yet, which works because the walls come after the opening
            // line and so have a z above zero.
            if (previousZ > 0) {
                // 5 within a zone, 3 to the next zone's first, more where that leaves no way through.
                const float gap = p.z - previousZ;
                EXPECT_GE(gap, 3 - 1e-4f);
                EXPECT_NEAR(gap * 4, std::round(gap * 4), 1e-3f) << gap;
            }
            previousZ = p.z;
            xs.push_back(p.x);
        }
    }
    ASSERT_LT(xs[0], 0) << "the first wall flips the start side 1";
    // The list runs on through all three levels, so the step from one level's last wall to the
    // next level's first is checked too.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NE(xs[i] < 0, xs[i - 1] < 0) << "wall " << i;
}

TEST(Level, OneRowIsAStraightLineOffTheCentre) {
    bool left = false, right = false;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        LevelScene s(AfterFiller("\"OneRow\""), {}, seed);
        PrepareAfterFiller(s);
        const ZoneBuild build = BuildNext(s);
        const auto boxes = build.Of<Box>();
        ASSERT_EQ(boxes.size(), 10u);
        const float x = At(boxes[0]).x;
        // The line keeps at least one unit between its centre and the road's edge: a width of 6
        // would allow x from -2 to 2.
        EXPECT_LE(std::fabs(x), s.level().width * 0.5f - 1);
        left |= x < 0;
        right |= x > 0;
        EXPECT_FLOAT_EQ(At(boxes[0]).z, build.cursorBefore + 5);
        for (const Box* box : boxes) {
            EXPECT_EQ(At(box).x, x);
            EXPECT_EQ(box->gameColor, build.colorBefore);
        }
        // The cursor ends a full step past the last box, so the next zone's gap is added to that
        // step.
        EXPECT_FLOAT_EQ(build.cursorAfter, At(boxes[9]).z + BoxStep(*boxes[9]));
    }
    EXPECT_TRUE(left && right);
}

TEST(Level, SinCurveSpansTwentyUnitsFromTheCentre) {
    // The first box stands at x 0 whichever way the curve swings, so the second box tells the
    // side.
    bool leftFirst = false, rightFirst = false;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        LevelScene s(AfterFiller("\"SinCurve\""), {}, seed);
        PrepareAfterFiller(s);
        const ZoneBuild build = BuildNext(s);
        const auto boxes = build.Of<Box>();
        const float d = BoxStep(*boxes.at(0));
        const float z0 = build.cursorBefore + 5;
        // With a step of 1.5, 20 / 1.5 = 13.3 gives 14 boxes. The small subtraction matters when
        // the step divides 20 evenly: a quotient that rounds to just above 16 would otherwise ask
        // for 17.
        EXPECT_EQ(boxes.size(), static_cast<std::size_t>(std::ceil(20 / d - 1e-4f)));
        EXPECT_NEAR(At(boxes[0]).x, 0, 1e-5f);
        EXPECT_FLOAT_EQ(At(boxes[0]).z, z0);
        float widest = 0;
        for (const Box* box : boxes) {
            widest = std::max(widest, std::fabs(At(box).x));
            EXPECT_EQ(box->gameColor, build.colorBefore);
        }
        EXPECT_LE(widest, 2.5f);
        // The curve makes one full turn over 20 units, so a step turns it by 6.28 * d / 20 and
        // some box lies within half of that from the crest. With d = 1.5 that is 0.236 radians, so
        // the smallest amplitude, 1.5, still shows about 1.46.
        EXPECT_GE(widest, 1.5f * std::sin(3.1415927f / 2 - 6.28f * d / 40));  // nearest sample to the crest
        EXPECT_GE(build.cursorAfter, z0 + 20);
        // Together with the line above, this pins the cursor to the first step at or beyond 20
        // units: with d = 1.5 it stands at 21, and one step less is 19.5.
        EXPECT_LT(build.cursorAfter - d, z0 + 20);
        (At(boxes[1]).x < 0 ? leftFirst : rightFirst) = true;
    }
    EXPECT_TRUE(leftFirst && rightFirst);
}

// "None" and "FinishZone" inside a pattern use up their entry and build nothing.
TEST(Level, NoneAndFinishZoneEntriesConsumeAStep) {
    LevelScene s(TestPatternLevels("\"None\", \"FinishZone\", \"OneRow\""));
    s.Prepare();
    Level& level = s.level();
    const auto boxes = s.Placed<Box>();
    ASSERT_EQ(boxes.size(), 20u);
    // A single 5-unit gap separates the row from the opening line, so the two entries that build
    // nothing also leave the cursor where it was.
    EXPECT_FLOAT_EQ(At(boxes[10]).z, At(boxes[9]).z + BoxStep(*boxes[9]) + 5);
    // The counter is the index of the last entry used, so three used entries leave it at 2.
    EXPECT_EQ(level.buildPattern->counter, 2);
    EXPECT_EQ(level.lastZoneType, ZoneType::FinishZone) << "the short level is finished in its first part";
}

TEST(Level, EmptyPatternGoesStraightToTheFinish) {
    LevelScene s(TestPatternLevels(""));
    s.Prepare();
    const auto boxes = s.Placed<Box>();
    ASSERT_EQ(boxes.size(), 10u);
    // Where the cursor stands after the opening line; the finish is measured from here.
    const float finishStart = At(boxes[9]).z + BoxStep(*boxes[9]);
    const auto zones = s.Placed<game::MultiplierZone>();
    ASSERT_EQ(zones.size(), 46u);
    EXPECT_FLOAT_EQ(At(zones[0]).z, finishStart + 33.5f);
    EXPECT_EQ(s.level().lastZoneType, ZoneType::FinishZone);
}

// Everything a level placed goes back to its pool before the next one is built.
TEST(Level, InitializeTwiceLeavesOneLevelsObjectsActive) {
    LevelScene s;
    s.Prepare();
    s.BuildToFinish();
    // A copy, because the next Prepare refills the level's own list. Its objects may be in use
    // again by then, so only the size is compared.
    const std::vector<LevelObject*> first = s.level().levelObjects;
    s.Prepare(s.colors().back());
    const Level& level = s.level();
    int active = 0;
    // Objects in use are a pool's total less those available. An object that was dropped from the
    // level's list without being returned would make this sum larger than the list.
    for (const std::string& pool : s.scene.pool.Names())
        active += s.scene.pool.TotalCount(pool) - s.scene.pool.AvailableCount(pool);
    EXPECT_EQ(active, static_cast<int>(level.levelObjects.size()));
    for (const LevelObject* object : level.levelObjects) EXPECT_TRUE(object->gameObject().activeInHierarchy());
    EXPECT_EQ(level.boxes.size(), s.Placed<Box>().size());
    EXPECT_EQ(level.colorChangers.size(), s.Placed<ColorChanger>().size());
    // The first level was built through to its finish, so the finish pieces have to be hidden
    // again and the road and its end put back to their starting values.
    EXPECT_FALSE(level.FinishZone()->gameObject().activeSelf());
    EXPECT_FALSE(level.finishLabel->activeInHierarchy());
    EXPECT_FALSE(level.FinalObstacle()->activeSelf());
    EXPECT_FALSE(level.FinalWall()->activeSelf());
    EXPECT_EQ(level.Road()->transform().position(), engine::Vec3(0, -0.1f, 200));
    EXPECT_EQ(level.lastMultiplierZone, nullptr);
    EXPECT_EQ(level.roadEndZ, -20);
    // The first level ran to the finish, while the second is just its first part.
    EXPECT_LT(level.levelObjects.size(), first.size()) << "the finish row is gone";
}

// The whole game: the main menu shows a level already built in the truck's start colour.
TEST(Level, MainMenuPreparesTheLevelInTheTrucksColour) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        testing_support::TestGame::Options options;
        options.seed = seed;
        testing_support::TestGame game(options);
        const Level& level = *game.links().level;
        ASSERT_EQ(game.gameManager().state, game::GameManager::ApplicationState::Menu);
        ASSERT_GE(level.boxes.size(), 10u);
        // The opening line is built first, so it fills the first ten places of the level's box
        // list.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(level.boxes[i]->gameColor, game.links().player->gameColor);
        EXPECT_GE(level.lastBuiltZ, 75);
        EXPECT_FALSE(game.log().Contains("ran empty")) << "the authored pools hold a first part";
    }
}

// A broken level table stops the build with one message naming the key and what it needs.
TEST(Level, BrokenAuthoredValuesNameTheirKey) {
    const std::string scene = ReadAsset("scene.toml");
    std::string duplicate = scene;
    // Blue is the second entry and takes the name of an earlier one, so the message points at
    // colors[1], the later of the two.
    duplicate.replace(duplicate.find("name = \"Blue\""), std::string("name = \"Blue\"").size(), "name = \"Red\"");
    std::string threeColors = WithFourColors();
    const std::size_t first = threeColors.find("[[colors]]");
    // Removes the first entry as well, again up to and including its blank line. Five authored
    // colours less two leaves three, one short of what four lanes need.
    threeColors.erase(first, threeColors.find("\n\n", first) + 2 - first);
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {LevelScene::Replace(scene, "boxSize", "[0.8, 0.0, 0.8]"), "scene.toml: level.boxSize: expected a size"},
        {LevelScene::Replace(scene, "width", "1.5"), "scene.toml: level.width: expected a number in [2, 100]"},
        {LevelScene::Replace(scene, "boxSizeType", "\"Tiny\""), "scene.toml: level.boxSizeType: expected \"Normal\""},
        {LevelScene::Replace(scene, "zoneSize", "\"deep\""), "scene.toml: finish.zoneSize: expected a size"},
        {duplicate, "scene.toml: colors[1].name: expected a name no other colour has"},
        {threeColors, "scene.toml: colors: expected at least 4 [[colors]] entries, found 3"},
    };
    for (const auto& c : cases) {
        std::string error;
        try {
            // The constructor runs the builders first and then throws the error its config reader
            // collected. The empty levels text keeps the authored levels, so the scene text is the
            // only thing changed.
            LevelScene s({}, c.text);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and the rest of the message is free. If nothing was thrown, the error is
        // empty and the check fails.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
}
