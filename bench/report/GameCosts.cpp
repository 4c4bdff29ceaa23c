#include "report/GameCosts.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameManager.h"
#include "game/level/Box.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/Level.h"
#include "game/truck/Player.h"
#include "report/AllocationCounter.h"
#include "report/BareBulletWorld.h"
#include "report/Clock.h"
#include "report/HeadlessGame.h"

namespace bench {
namespace {

using game::GameManager;
using game::Player;

constexpr int kTowerBoxes = 60;
constexpr int kAllocationFrames = 600;
constexpr int kAllocationWarmUpFrames = 30;
constexpr int kFlightSteps = 120;      // 2.4 s of flight: the launch, the arc and the landings
constexpr int kDrivingFrames = 600;
constexpr int kDrivingWarmUpFrames = 60;
constexpr int kRecopyEvery = 30;       // frames; the level grows ahead of the truck meanwhile
constexpr int kLevelFrames = 60 * 240; // more than any level lasts
constexpr int kLevelAttempts = 6;

// Thread CPU time of both sides of a paired measurement, summed over its samples.
struct PairedCost {
    double game = 0, bare = 0;
    int samples = 0;
    double Ratio() const { return bare > 0 ? game / bare : 0; }
};

std::unique_ptr<HeadlessGame> StartGame(const BenchSetup& setup, std::string* error) {
    return HeadlessGame::Make(setup.assetsFolder, setup.seed, error);
}

bool PlayOneLevel(HeadlessGame& game) {
    const int end = game.levelsFinished() + 1;
    return game.FramesUntil([&] { return game.levelsFinished() >= end; }, kLevelFrames);
}

// Frames until the truck is in the finish run; a level lost on the way is followed by the next.
bool ReachFinishRun(HeadlessGame& game) {
    const Player& truck = *game.links().player;
    const int lastAttempt = game.levelsFinished() + kLevelAttempts;
    return game.FramesUntil(
        [&] { return truck.state == Player::State::FinalAcceleration || game.levelsFinished() >= lastAttempt; },
        kLevelFrames * kLevelAttempts) && truck.state == Player::State::FinalAcceleration;
}

// Makes the tower exactly `count` boxes high, the way the truck collects: a road box of its
// colour taken into the stack (registered with the level, which returns it with the rest).
void TopUpTower(HeadlessGame& game, int count) {
    Player& truck = *game.links().player;
    game::Level& level = *game.links().level;
    while (static_cast<int>(truck.boxes.size()) < count) {
        auto* road = game.scene().pool.Take<game::Box>("Box");
        road->transform().SetPosition(truck.transform().position());
        road->ApplyGameColor(truck.gameColor);
        road->InitializeOnGround();
        level.levelObjects.push_back(road);
        level.boxes.push_back(road);
        truck.TakeBoxToStack(*road);
    }
    while (static_cast<int>(truck.boxes.size()) > count) truck.LoseBox();
}

bool ReachLaunch(HeadlessGame& game) {
    const GameManager& flow = *game.links().gameManager;
    return game.FramesUntil([&] { return flow.gameplayStage == GameManager::GameplayStage::FlyingBoxes; },
                            kLevelFrames);
}

// The bare step alone is timed; its objects first take the poses the engine gave theirs.
double TimedStep(BareBulletWorld& bare, float step) {
    bare.FollowOriginals();
    const double t0 = ThreadCpuSeconds();
    bare.Step(step);
    return ThreadCpuSeconds() - t0;
}

btDiscreteDynamicsWorld& BulletOf(HeadlessGame& game) {
    return engine::PhysicsWorld::Of(game.scene())->bullet().dynamics();
}

// Heap calls inside the game's frames only (the bot's input is left out).
struct AllocationCount {
    std::uint64_t allocations = 0;
    int frames = 0;
    double PerFrame() const { return frames ? static_cast<double>(allocations) / frames : 0; }
};

// One frame with the bot's input; the thread CPU time of the game's own frame.
double CountedFrame(HeadlessGame& game, AllocationCount& count) {
    game.Drive();
    const std::uint64_t before = AllocationsSoFar();
    const double t0 = ThreadCpuSeconds();
    game.RunFrame();
    const double spent = ThreadCpuSeconds() - t0;
    count.allocations += AllocationsSoFar() - before;
    ++count.frames;
    return spent;
}

}  // namespace

void MeasureFlight(const BenchSetup& setup, Report& report) {
    std::string error;
    auto game = StartGame(setup, &error);
    if (!game) {
        report.Fail("stepCostRatio", error);
        report.Fail("allocsPerFrameFlight", error);
        return;
    }
    const GameManager& flow = *game->links().gameManager;
    const Player& truck = *game->links().player;
    // A whole level first, so pools, lists and tween storage are at their working size.
    PlayOneLevel(*game);

    // Flight one: the allocations of its frames.
    if (!ReachFinishRun(*game)) {
        report.Fail("allocsPerFrameFlight", "the bot reached no finish run");
        report.Fail("stepCostRatio", "the bot reached no finish run");
        return;
    }
    TopUpTower(*game, kTowerBoxes);
    if (!ReachLaunch(*game)) {
        report.Fail("allocsPerFrameFlight", "the tower was never launched");
        report.Fail("stepCostRatio", "the tower was never launched");
        return;
    }
    for (int i = 0; i < kAllocationWarmUpFrames; ++i) game->Frame();
    AllocationCount flight;
    while (flight.frames < kAllocationFrames && flow.state == GameManager::ApplicationState::Gameplay)
        CountedFrame(*game, flight);
    report.Set("allocsPerFrameFlight", flight.PerFrame(),
               fmt::format("{} heap calls in {} frames of the flight of {} boxes, after {} frames", flight.allocations,
                           flight.frames, kTowerBoxes, kAllocationWarmUpFrames));

    // Flight two: each step of the real scene beside the same step of a bare copy of its world.
    if (!ReachFinishRun(*game)) {
        report.Fail("stepCostRatio", "the bot reached no second finish run");
        return;
    }
    TopUpTower(*game, kTowerBoxes);
    if (!ReachLaunch(*game)) {
        report.Fail("stepCostRatio", "the second tower was never launched");
        return;
    }
    auto bare = BareBulletWorld::CopyOf(BulletOf(*game), &error);
    if (!bare) {
        report.Fail("stepCostRatio", error);
        return;
    }
    const float step = game->scene().time.fixedDeltaTime;
    // One untimed step each: the fresh copy makes its pairs, as the scene did long ago.
    game->scene().FixedStep();
    bare->Step(step);
    PairedCost cost;
    for (int i = 0; i < kFlightSteps; ++i) {
        // Alternating which side goes first keeps cache warmth from favouring either.
        const bool bareFirst = i % 2 == 1;
        if (bareFirst) cost.bare += TimedStep(*bare, step);
        const double t0 = ThreadCpuSeconds();
        game->scene().FixedStep();
        cost.game += ThreadCpuSeconds() - t0;
        if (!bareFirst) cost.bare += TimedStep(*bare, step);
        ++cost.samples;
    }
    const engine::PhysicsWorld& world = *engine::PhysicsWorld::Of(game->scene());
    report.Set("stepCostRatio", cost.Ratio(),
               fmt::format("whole step {:.1f} us, bare Bullet {:.1f} us; {} steps of the flight of {} boxes, {} bodies, "
                           "{} colliders, {} Bullet objects",
                           1e6 * cost.game / cost.samples, 1e6 * cost.bare / cost.samples, cost.samples,
                           truck.boxes.size(), world.bodyCount(), world.colliderCount(), bare->objectCount()));
}

void MeasureDriving(const BenchSetup& setup, Report& report) {
    std::string error;
    auto game = StartGame(setup, &error);
    if (!game) {
        report.Fail("frameCostRatioDriving", error);
        report.Fail("allocsPerFrameDriving", error);
        return;
    }
    const Player& truck = *game->links().player;
    PlayOneLevel(*game);
    const auto driving = [&] { return truck.state == Player::State::Moving; };

    PairedCost cost;
    AllocationCount allocations;
    std::unique_ptr<BareBulletWorld> bare;
    const float step = game->scene().time.fixedDeltaTime;
    const std::uint64_t& steps = game->scene().time.fixedStepCount;
    std::uint64_t stepsRun = 0;
    int attempts = 0;
    while (cost.samples < kDrivingFrames && attempts++ < kLevelAttempts) {
        // Into a level and a second along its road, then frames for as long as it is driven.
        if (!game->FramesUntil(driving, kLevelFrames)) break;
        for (int i = 0; i < kDrivingWarmUpFrames && driving(); ++i) game->Frame();
        for (int i = 0; cost.samples < kDrivingFrames && driving(); ++i) {
            if (i % kRecopyEvery == 0) {
                bare = BareBulletWorld::CopyOf(BulletOf(*game), &error);
                if (!bare) {
                    report.Fail("frameCostRatioDriving", error);
                    return;
                }
                bare->Step(step);
            }
            // The bare world steps exactly as often as the game's frame did (5 steps in 6
            // frames at 50 steps a second): first or last by turns, so cache warmth favours
            // neither side.
            const bool bareFirst = cost.samples % 2 == 1;
            const std::uint64_t before = steps;
            double bareFirstCost = 0;
            if (bareFirst) bareFirstCost = TimedStep(*bare, step);
            cost.game += CountedFrame(*game, allocations);
            const std::uint64_t ran = steps - before;
            stepsRun += ran;
            // A frame without a step pairs with none: the step taken ahead is not counted.
            if (bareFirst && ran > 0) cost.bare += bareFirstCost;
            for (std::uint64_t k = bareFirst ? 1 : 0; k < ran; ++k) cost.bare += TimedStep(*bare, step);
            ++cost.samples;
        }
    }
    if (cost.samples == 0) {
        report.Fail("frameCostRatioDriving", "the bot drove no level");
        report.Fail("allocsPerFrameDriving", "the bot drove no level");
        return;
    }
    const engine::PhysicsWorld& world = *engine::PhysicsWorld::Of(game->scene());
    report.Set("frameCostRatioDriving", cost.Ratio(),
               fmt::format("whole frame {:.1f} us, bare Bullet {:.1f} us for the same {} steps in {} frames of "
                           "driving (static, trigger and kinematic bounds refit only when moved, in both), {} "
                           "bodies, {} colliders",
                           1e6 * cost.game / cost.samples, 1e6 * cost.bare / cost.samples, stepsRun, cost.samples,
                           world.bodyCount(), world.colliderCount()));
    report.Set("allocsPerFrameDriving", allocations.PerFrame(),
               fmt::format("{} heap calls in {} frames of driving, after a whole level and {} frames",
                           allocations.allocations, allocations.frames, kDrivingWarmUpFrames));
}

// The mix of zone kinds changes with the level index (obstacles take over), and kinds differ in
// cost, so the figure prices level 0's mix at both indices: a cost that grows with the level
// shows, a cheaper mix does not hide it.
void MeasureZoneBuilding(const BenchSetup& setup, Report& report) {
    // At level index 1000 box zones are rare: with a few dozen preparations a box kind there is
    // priced from one or two zones, and the figure swings by a tenth from run to run with them.
    // Ten times as many price each from some tens (about a second in all).
    constexpr int kPreparations = 400;
    constexpr int kZonesEach = 6;  // few enough that no pool runs empty
    constexpr int kIndices[2] = {0, 1000};
    constexpr int kKinds = 10;
    std::string error;
    auto game = StartGame(setup, &error);
    if (!game) {
        report.Fail("buildZoneCostRatio", error);
        return;
    }
    GameManager& flow = *game->links().gameManager;
    game::Level& level = *game->links().level;
    // The randomized sequence is the one whose length and mix follow the level index; the
    // authored ones repeat the first pattern past their end.
    level.usedPatternType = game::Level::UsedBuildPattern::RandomizedPattern;
    double seconds[2][kKinds] = {};
    int zones[2][kKinds] = {};
    for (int round = 0; round < kPreparations; ++round) {
        for (int which = 0; which < 2; ++which) {
            flow.levelIndex = kIndices[which];
            flow.SwitchToMainMenu();
            for (int i = 0; i < kZonesEach; ++i) {
                if (level.buildPattern->AllZonesAreBuilt()) break;  // the finish area is not a zone
                const double t0 = ThreadCpuSeconds();
                level.BuildNextZone();
                const double spent = ThreadCpuSeconds() - t0;
                const auto kind = static_cast<std::size_t>(level.lastZoneType);
                seconds[which][kind] += spent;
                ++zones[which][kind];
            }
        }
    }
    double at0 = 0, at1000 = 0;
    int priced = 0, total[2] = {0, 0};
    double all[2] = {0, 0};
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int which = 0; which < 2; ++which) {
            total[which] += zones[which][kind];
            all[which] += seconds[which][kind];
        }
        if (zones[0][kind] == 0 || zones[1][kind] == 0) continue;
        at0 += seconds[0][kind];
        at1000 += zones[0][kind] * (seconds[1][kind] / zones[1][kind]);
        priced += zones[0][kind];
    }
    if (priced == 0) {
        report.Fail("buildZoneCostRatio", "no zone kind was built at both level indices");
        return;
    }
    report.Set("buildZoneCostRatio", at1000 / at0,
               fmt::format("level 0's zone mix costs {:.1f} us a zone at level index 1000, {:.1f} us at 0 ({} of {} "
                           "zones priced); plain means {:.1f} us over {} zones at 1000, {:.1f} us over {} at 0",
                           1e6 * at1000 / priced, 1e6 * at0 / priced, priced, total[0], 1e6 * all[1] / total[1],
                           total[1], 1e6 * all[0] / total[0], total[0]));
}

}  // namespace bench
