// Whether the truck can get through the walls and saws of a level. Obstacles close enough
// together that the truck cannot cross the whole road between them form a run; a run is
// passable when, for every moment the truck may arrive at it (the saws' phase) and every forward
// speed it may drive (minSpeed to maxSpeed), some steering within the truck's limits gets its
// body through. The proof is a sweep over the lateral positions the truck can still reach:
// they spread by maxStrafe every moment, stay within the road bound, and lose whatever an
// obstacle's collider covers. The level builder uses it to place each obstacle where it leaves
// a way through; the level checker uses it to prove a built level.
//
// Coordinates as on the road: x lateral, z forward, world units; times in seconds.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// The truck's limits that decide what it can get past.
struct TruckReach {
    engine::Vec3 colliderSize{0};    // the solid body's box
    engine::Vec3 colliderCenter{0};  // relative to the truck's pivot on the road
    float lateralBound = 0;          // |x| of the pivot never exceeds this
    float maxStrafe = 0;             // lateral speed bound, units per second
    float minSpeed = 0, maxSpeed = 0;  // forward speeds while driving the road
};

struct PlacedObstacle {
    enum class Kind { Wall, Saw };
    Kind kind = Kind::Wall;
    float x = 0;           // a wall's centre; a saw slides about x = 0
    float z = 0;
    float timeOffset = 0;  // a saw's phase, seconds
};

// Where a run closed the road: the arrival phase and speed that close it, and the truck's
// pivot z at the moment no reachable position was left.
struct Blockage {
    float phase = 0;
    float speed = 0;
    float z = 0;
};

class Passability {
public:
    // Margin added around the truck's body both ways: Bullet reports a contact a little before
    // the boxes meet, and a steering reversal spends one physics step at rest.
    static constexpr float kClearance = 0.1f;

    Passability(TruckReach truck, engine::Vec3 wallSize, engine::Vec3 sawSize, float sawAmplitude);

    // The runs of `obstacles` (in placing order, which is z order), as [first, last) index pairs.
    std::vector<std::pair<std::size_t, std::size_t>> Runs(std::span<const PlacedObstacle> obstacles) const;
    // The first arrival phase and speed found that leave no way through `run`, or none.
    std::optional<Blockage> FindBlockage(std::span<const PlacedObstacle> run) const;
    // Obstacles whose reach along the road is farther apart than this belong to different runs:
    // in that stretch the truck can cross the whole road even at maxSpeed.
    float RunGap() const;
    // The stretch of pivot z over which the truck's body can touch the obstacle.
    std::pair<float, float> ReachAlongRoad(const PlacedObstacle& obstacle) const;

    const TruckReach& truck() const { return reach; }

private:
    struct Span {
        float from, to;
    };
    bool Sweep(std::span<const PlacedObstacle> run, float phase, float speed, float* blockedZ) const;
    float HalfWidth(const PlacedObstacle& o) const;
    float HalfDepth(const PlacedObstacle& o) const;
    float CentreX(const PlacedObstacle& o, float time) const;

    TruckReach reach;
    engine::Vec3 wallHalf, sawHalf;
    float sawAmplitude;
    mutable std::vector<Span> reachable, spare, reaches;  // reused by every sweep
};

}  // namespace game
