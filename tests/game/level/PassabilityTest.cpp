// Runs of walls and saws: which ones close the road for the authored truck, and how the level
// builder places its obstacles so that none does.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelZoneSteps.h"
#include "engine/core/InlineList.h"
#include "game/devtools/LevelChecker.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"

using namespace level_testing;
using game::PlacedObstacle;
using Kind = game::PlacedObstacle::Kind;

namespace {

// The sizes the closing shapes were found with: a 2-wide wall, the truck's 1.28 x 2.5 body
// reaching 0.3 ahead of its pivot, 7 units a second sideways, 5 to 9 forward.
game::Passability WideWalls() {
    game::TruckReach truck;
    truck.colliderSize = {1.28f, 0.9f, 2.5f};
    truck.colliderCenter = {0, 0.55f, 0.3f};
    truck.lateralBound = 2.5f;
    truck.maxStrafe = 7;
    truck.minSpeed = 5;
    truck.maxSpeed = 9;
    return game::Passability(truck, {2.0f, 1.6f, 0.5f}, {1.4f, 1.4f, 0.3f}, game::Saw::kStrafeAmplitude);
}

PlacedObstacle WallAt(float x, float z) { return {Kind::Wall, x, z, 0}; }
PlacedObstacle SawAt(float z, float timeOffset) { return {Kind::Saw, 0, z, timeOffset}; }

// What the builder placed, kind by kind, with the draws that decide each obstacle.
struct Draws {
    std::vector<Kind> kinds;
    std::vector<float> xs, timeOffsets, zs;
};

Draws ObstaclesOf(LevelScene& s) {
    Draws d;
    for (const game::Level::Obstacle& o : s.level().obstacles) {
        d.kinds.push_back(o.placed.kind);
        d.xs.push_back(o.placed.x);
        d.timeOffsets.push_back(o.placed.timeOffset);
        d.zs.push_back(o.placed.z);
    }
    return d;
}

}  // namespace

TEST(Passability, TheClosingShapesBlockAndTheirRoomierFormsPass) {
    const game::Passability passability = WideWalls();
    const struct {
        const char* shape;
        std::vector<PlacedObstacle> run;
        bool blocked;
    } cases[] = {
        {"a wall zone 3 after a saw", {SawAt(100, 0), WallAt(1, 103)}, true},
        {"the same wall zone 8 after the saw", {SawAt(100, 0), WallAt(1, 108)}, false},
        {"a wall zone 3 after the last wall of another", {WallAt(1, 100), WallAt(-1, 103)}, true},
        {"alternating walls near the centre 5 apart", {WallAt(0.95f, 100), WallAt(-0.95f, 105)}, true},
        {"alternating walls near the centre 7 apart", {WallAt(0.95f, 100), WallAt(-0.95f, 107)}, false},
        {"alternating walls close to the centre, passed on one side", {WallAt(0.5f, 100), WallAt(-0.5f, 105)}, false},
        {"alternating walls far out, passed in the middle", {WallAt(2, 100), WallAt(-2, 105), WallAt(2, 110)}, false},
        {"one saw", {SawAt(100, 3)}, false},
        {"two saws 5 apart", {SawAt(100, 0), SawAt(105, 3)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        const std::optional<game::Blockage> blockage = passability.FindBlockage(c.run);
        EXPECT_EQ(blockage.has_value(), c.blocked);
        if (blockage) {
            EXPECT_GE(blockage->speed, passability.truck().minSpeed);
            EXPECT_LE(blockage->speed, passability.truck().maxSpeed);
        }
    }
    // The walls near the centre only close the road for a fast truck.
    const auto nearCentre = passability.FindBlockage(std::vector{WallAt(0.95f, 100), WallAt(-0.95f, 105)});
    ASSERT_TRUE(nearCentre);
    EXPECT_GT(nearCentre->speed, 8);
}

TEST(Passability, RunsSplitWhereTheTruckCanCrossTheWholeRoad) {
    const game::Passability passability = WideWalls();
    const float reachDepth = passability.ReachAlongRoad(WallAt(0, 0)).second - passability.ReachAlongRoad(WallAt(0, 0)).first;
    const float apart = reachDepth + passability.RunGap() + 0.5f;
    const std::vector<PlacedObstacle> obstacles = {WallAt(1, 100), WallAt(-1, 105), WallAt(1, 105 + apart), SawAt(105 + 2 * apart, 0)};
    const auto runs = passability.Runs(obstacles);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(runs[1], (std::pair<std::size_t, std::size_t>{2, 3}));
    EXPECT_EQ(runs[2], (std::pair<std::size_t, std::size_t>{3, 4}));
}

// The builder's growing run decides each obstacle exactly as a sweep of the whole run from its
// first obstacle does, accepted or refused, however far the run has gone on, each refused one
// moved on as the builder does. Two kinds of sequence: walls and saws 2 to 5 apart (often
// closer than one reach), where checking on from too far along, or letting an obstacle go too
// soon, decides differently; and wall zones and saws back to back as a late level lays them
// out, where many arrival moments of a speed meet a wall alike and each must keep its own clock
// for the saw after; and saws back to back, where each sweep has left every saw but the newest
// behind and follows that one alone from where the run stood.
TEST(Passability, AGrowingRunDecidesAsTheWholeRunDoes) {
    LevelScene authored;
    const game::Passability& passability = *authored.level().passability;
    int refused = 0;
    struct Sequence {
        const char* kind;
        std::uint32_t seed;
        int length;
    };
    for (const Sequence& sequence : {Sequence{"mixed", 2, 8}, Sequence{"mixed", 5, 8}, Sequence{"mixed", 26, 8},
                                     Sequence{"mixed", 4, 12}, Sequence{"mixed", 15, 12}, Sequence{"zones", 1, 14},
                                     Sequence{"saws", 3, 10}}) {
        const bool zones = std::string(sequence.kind) == "zones", saws = std::string(sequence.kind) == "saws";
        std::uint32_t state = 12345u + 7919u * sequence.seed;
        const auto draw = [&](std::uint32_t n) {
            state = state * 1664525u + 1013904223u;
            return static_cast<int>((state >> 16) % n);
        };
        game::Passability::GrowingRun growing(passability);
        std::vector<PlacedObstacle> placed;
        float z = 100;
        int wallsLeft = 0;
        float side = 1;
        for (int i = 0; i < sequence.length; ++i) {
            PlacedObstacle next;
            if (saws) {
                z += static_cast<float>(3 + draw(3));
                next = SawAt(z, 0.37f * static_cast<float>(draw(17)));
            } else if (!zones) {
                const bool saw = draw(2) == 0;
                z += static_cast<float>(2 + draw(4));
                const float x = (0.5f + 0.25f * static_cast<float>(draw(7))) * (draw(2) ? 1.0f : -1.0f);
                next = saw ? SawAt(z, static_cast<float>(draw(7))) : WallAt(x, z);
            } else if (wallsLeft == 0 && !placed.empty() && placed.back().kind == Kind::Wall) {
                z += 5;  // a saw zone after a wall zone
                next = SawAt(z, 0.37f * static_cast<float>(draw(17)));
            } else {
                if (wallsLeft == 0) wallsLeft = 2 + draw(4);
                z += placed.empty() || placed.back().kind == Kind::Saw ? 3.0f : 5.0f;
                side = -side;
                next = WallAt(side * (0.5f + 0.25f * static_cast<float>(draw(7))), z);
                --wallsLeft;
            }
            for (;;) {
                SCOPED_TRACE(std::string(sequence.kind) + " sequence " + std::to_string(sequence.seed) + ", obstacle " +
                             std::to_string(i) + " at z " + std::to_string(next.z));
                std::vector<PlacedObstacle> withNext = placed;
                withNext.push_back(next);
                const auto [first, last] = passability.Runs(withNext).back();
                const bool clear = !passability.FindBlockage(std::span(withNext).subspan(first, last - first));
                ASSERT_EQ(growing.TryAppend(next), clear);
                if (clear) break;
                ++refused;
                next.z += game::Level::kClearanceStep;
            }
            placed.push_back(next);
            z = next.z;
        }
    }
    EXPECT_GT(refused, 10) << "the sequences close the road often enough to compare refusals";
}

// Following a lone wall or saw takes many steps at once on bounds of where it stands; it must
// find exactly what taking every step finds, to the arrival, speed and z that close a run. Runs
// grown as the builder grows them (each obstacle pushed on until a way is left), so that sweeps
// pass close by: walls from the centre to past the road's edge (where a part beside a wall
// spreads before it reaches it), saws at whole and fractional phases, and the saws' clock
// crossing several float binades. Each run is compared as built and with its last pushed
// obstacle one push back, where it closes the road.
TEST(Passability, FollowingALoneObstacleFindsWhatEveryStepFinds) {
    LevelScene authored;
    const game::Passability& authoredReach = *authored.level().passability;
    const game::Passability wide = WideWalls();
    int blocked = 0, clear = 0;
    for (const game::Passability* passability : {&authoredReach, &wide}) {
        const game::Passability plain = passability->StepByStep();
        const auto sameAsPlain = [&](const std::vector<PlacedObstacle>& run) {
            const std::optional<game::Blockage> followed = passability->FindBlockage(run), stepped = plain.FindBlockage(run);
            ASSERT_EQ(followed.has_value(), stepped.has_value());
            ++(followed ? blocked : clear);
            if (!followed) return;
            EXPECT_EQ(followed->phase, stepped->phase);
            EXPECT_EQ(followed->speed, stepped->speed);
            EXPECT_EQ(followed->z, stepped->z);
        };
        for (std::uint32_t sequence = 0; sequence < 8; ++sequence) {
            SCOPED_TRACE("sequence " + std::to_string(sequence));
            std::uint32_t state = 777u + 104729u * sequence;
            const auto draw = [&](std::uint32_t n) {
                state = state * 1664525u + 1013904223u;
                return static_cast<int>((state >> 16) % n);
            };
            std::vector<PlacedObstacle> run;
            std::optional<std::size_t> lastPushed;
            float z = 100;
            for (int i = 0; i < 5; ++i) {
                z += static_cast<float>(2 + draw(4));
                const float x = 0.3f * static_cast<float>(draw(10)) * (draw(2) ? 1.0f : -1.0f);
                run.push_back(draw(2) ? SawAt(z, 0.37f * static_cast<float>(draw(17))) : WallAt(x, z));
                while (passability->FindBlockage(run)) {
                    run.back().z += game::Level::kClearanceStep;
                    lastPushed = run.size() - 1;
                }
                z = run.back().z;
            }
            sameAsPlain(run);
            if (!lastPushed) continue;
            run.resize(*lastPushed + 1);
            run.back().z -= game::Level::kClearanceStep;
            sameAsPlain(run);
        }
    }
    EXPECT_GT(blocked, 6) << "runs that close the road, where the exact z of closing shows a difference";
    EXPECT_GT(clear, 6) << "runs left open, where every sweep is followed to the end";
}

// A sweep's open stretches live in the sweep, and a list that ever holds more than its room
// moves to the heap: the lists the builder copies between must keep every stretch either way.
TEST(Passability, ASweepsStretchesSurviveGrowingPastTheirRoom) {
    using Span = game::Passability::Span;
    using Short = engine::InlineList<Span, 2>;
    const auto spans = [](const Short& list) {
        std::vector<std::pair<float, float>> all;
        for (const Span& s : list) all.push_back({s.from, s.to});
        return all;
    };
    Short grown;
    for (int i = 0; i < 5; ++i) grown.push_back({static_cast<float>(i), i + 0.5f});
    const std::vector<std::pair<float, float>> five = {{0, 0.5f}, {1, 1.5f}, {2, 2.5f}, {3, 3.5f}, {4, 4.5f}};
    EXPECT_EQ(spans(grown), five);

    Short inRoom;
    inRoom.assign(1, Span{-1, 1});
    EXPECT_EQ(spans(Short(grown)), five);
    Short copied;
    copied = grown;  // a long list into one still in its room
    EXPECT_EQ(spans(copied), five);
    copied = inRoom;  // a heap list takes a short one
    EXPECT_EQ(spans(copied), (std::vector<std::pair<float, float>>{{-1, 1}}));
    grown.truncate(2);
    inRoom = grown;  // a short list from the heap into the room
    EXPECT_EQ(spans(inRoom), (std::vector<std::pair<float, float>>{{0, 0.5f}, {1, 1.5f}}));
    inRoom.assign(five.size(), Span{7, 8});  // grows on an assignment too
    EXPECT_EQ(inRoom.size(), 5u);
    EXPECT_EQ(inRoom.back().to, 8);
}

// The closing shapes, built by the level builder: each obstacle that would close the road is
// moved on by the least whole number of clearance steps that leaves a way through, and only
// then; the sequence, the sides and every random draw stay as they were.
TEST(Level, ObstaclesAreMovedOnJustEnoughToLeaveAWayThrough) {
    int moved = 0;
    for (const char* zones : {"\"Saw\", \"SomeWalls\"", "\"SomeWalls\", \"SomeWalls\"", "\"SomeWalls\", \"Saw\", \"SomeWalls\""}) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(zones) + " seed " + std::to_string(seed));
            LevelScene mended(AfterFiller(zones), {}, seed);
            mended.Prepare();
            mended.BuildToFinish();
            const game::LevelCheck check = game::CheckLevel(mended.level());
            EXPECT_FALSE(check.blocked) << check.blocked->zones.front();
            EXPECT_GE(check.runs, 1);

            LevelScene asDrawn(AfterFiller(zones), {}, seed);
            asDrawn.level().passability.reset();
            asDrawn.Prepare();
            asDrawn.BuildToFinish();
            const Draws a = ObstaclesOf(mended), b = ObstaclesOf(asDrawn);
            ASSERT_EQ(a.kinds, b.kinds);
            EXPECT_EQ(a.xs, b.xs) << "the walls' draws and sides";
            EXPECT_EQ(a.timeOffsets, b.timeOffsets);

            const game::Passability& passability = *mended.level().passability;
            for (std::size_t i = 1; i < a.zs.size(); ++i) {
                const float extra = (a.zs[i] - a.zs[i - 1]) - (b.zs[i] - b.zs[i - 1]);
                EXPECT_GE(extra, -1e-3f);
                EXPECT_NEAR(extra / game::Level::kClearanceStep, std::round(extra / game::Level::kClearanceStep), 1e-2f);
                if (extra < 1e-3f) continue;
                ++moved;
                // One step less and the run up to this obstacle closes the road.
                std::vector<PlacedObstacle> run;
                for (std::size_t j = 0; j <= i; ++j) run.push_back(mended.level().obstacles[j].placed);
                run.back().z -= game::Level::kClearanceStep;
                EXPECT_TRUE(passability.FindBlockage(run)) << "obstacle " << i << " moved " << extra;
            }
        }
    }
    EXPECT_GT(moved, 4) << "the shapes close the road often enough to show the mend";
}
