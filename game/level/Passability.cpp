#include "game/level/Passability.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {
namespace {

// Half a physics step (contacts are only found at steps): the truck moves at most 0.09 along
// the road and 0.07 sideways between two looks at the obstacles.
constexpr float kTimeStep = 0.01f;
// Arrival moments tried for a run with saws, evenly over the saws' 2π-second period (a saw
// moves at most 0.33 between two of them); a run of walls alone looks the same whenever the
// truck arrives.
constexpr int kPhaseSamples = 48;
constexpr float kSpeedStep = 0.5f;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

Passability::Passability(TruckReach truck, engine::Vec3 wallSize, engine::Vec3 sawSize, float sawAmplitude)
    : reach(truck), wallHalf(wallSize * 0.5f), sawHalf(sawSize * 0.5f), sawAmplitude(sawAmplitude) {}

float Passability::HalfWidth(const PlacedObstacle& o) const {
    const float own = o.kind == PlacedObstacle::Kind::Wall ? wallHalf.x : sawHalf.x;
    return own + reach.colliderSize.x * 0.5f + kClearance;
}

float Passability::HalfDepth(const PlacedObstacle& o) const {
    const float own = o.kind == PlacedObstacle::Kind::Wall ? wallHalf.z : sawHalf.z;
    return own + reach.colliderSize.z * 0.5f + kClearance;
}

float Passability::CentreX(const PlacedObstacle& o, float time) const {
    if (o.kind == PlacedObstacle::Kind::Wall) return o.x;
    return sawAmplitude * std::sin(time + o.timeOffset);
}

std::pair<float, float> Passability::ReachAlongRoad(const PlacedObstacle& o) const {
    const float centre = o.z - reach.colliderCenter.z;
    return {centre - HalfDepth(o), centre + HalfDepth(o)};
}

float Passability::RunGap() const { return 2 * reach.lateralBound * reach.maxSpeed / reach.maxStrafe; }

std::vector<std::pair<std::size_t, std::size_t>> Passability::Runs(std::span<const PlacedObstacle> obstacles) const {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    float reachEnd = -std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const auto [from, to] = ReachAlongRoad(obstacles[i]);
        if (runs.empty() || from - reachEnd > RunGap())
            runs.push_back({i, i + 1});
        else
            runs.back().second = i + 1;
        reachEnd = std::max(reachEnd, to);
    }
    return runs;
}

std::optional<Blockage> Passability::FindBlockage(std::span<const PlacedObstacle> run) const {
    const bool moving = std::any_of(run.begin(), run.end(), [](const PlacedObstacle& o) {
        return o.kind == PlacedObstacle::Kind::Saw;
    });
    const int phases = moving ? kPhaseSamples : 1;
    const int speedSteps = std::max(1, static_cast<int>(std::ceil((reach.maxSpeed - reach.minSpeed) / kSpeedStep)));
    for (int s = 0; s <= speedSteps; ++s) {
        const float speed = reach.minSpeed + (reach.maxSpeed - reach.minSpeed) * static_cast<float>(s) / speedSteps;
        for (int p = 0; p < phases; ++p) {
            const float phase = kTwoPi * static_cast<float>(p) / phases;
            float blockedZ = 0;
            if (!Sweep(run, phase, speed, &blockedZ)) return Blockage{phase, speed, blockedZ};
        }
    }
    return std::nullopt;
}

bool Passability::Sweep(std::span<const PlacedObstacle> run, float phase, float speed, float* blockedZ) const {
    const float bound = reach.lateralBound;
    reachable.assign(1, Span{-bound, bound});
    reaches.clear();
    float z = std::numeric_limits<float>::max(), end = -z;
    for (const PlacedObstacle& o : run) {
        const auto [from, to] = ReachAlongRoad(o);
        reaches.push_back({from, to});
        z = std::min(z, from);
        end = std::max(end, to);
    }
    float time = phase;  // the saws' clock: 0 is the moment the truck meets the run's first reach
    while (z <= end) {
        bool touching = false;
        float nextReach = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < run.size(); ++i) {
            const PlacedObstacle& o = run[i];
            const Span along = reaches[i];
            if (along.from > z) {
                nextReach = std::min(nextReach, along.from);
                continue;
            }
            if (along.to < z) continue;
            touching = true;
            // The open stretch of pivot x whose body would overlap the obstacle's.
            const float centre = CentreX(o, time), half = HalfWidth(o);
            spare.clear();
            for (const Span& s : reachable) {
                if (s.from < centre - half) spare.push_back({s.from, std::min(s.to, centre - half)});
                if (s.to > centre + half) spare.push_back({std::max(s.from, centre + half), s.to});
            }
            reachable.swap(spare);
        }
        if (reachable.empty()) {
            *blockedZ = z;
            return false;
        }
        float dt = kTimeStep;
        if (!touching) {
            if (nextReach == std::numeric_limits<float>::max()) break;
            dt = (nextReach - z) / speed;  // nothing to meet until the next reach: skip ahead
            z = nextReach;
        } else {
            z += speed * dt;
        }
        time += dt;
        // Every reachable position spreads by the lateral distance the truck covers meanwhile.
        const float spread = reach.maxStrafe * dt;
        spare.clear();
        for (const Span& s : reachable) {
            const Span grown{std::max(s.from - spread, -bound), std::min(s.to + spread, bound)};
            if (!spare.empty() && grown.from <= spare.back().to)
                spare.back().to = std::max(spare.back().to, grown.to);
            else
                spare.push_back(grown);
        }
        reachable.swap(spare);
    }
    return true;
}

}  // namespace game
