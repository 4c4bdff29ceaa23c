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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/InlineList.h"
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
    // The same check taking every step of every sweep one by one: the reference the quicker
    // following of a lone obstacle is held to.
    Passability StepByStep() const;

    struct Span {
        float from, to;
    };
    // The reachable positions have never been seen to split into more than 3 stretches.
    using Spans = engine::InlineList<Span, 4>;
    // One sweep at one arrival phase and speed, stopped somewhere along its run so that it can
    // go on when the run grows: where the truck's pivot is, the saws' clock, and the lateral
    // positions still reachable there.
    struct Sweep {
        float phase = 0, speed = 0;
        float z = 0, time = 0;
        Spans reachable;
    };

    // The additions a sweep's clock took, in order, in runs of the same amount. Among walls alone
    // the way a sweep goes (its z and its reachable positions) does not depend on its clock: a
    // sweep of the same speed that starts where another did, with the same positions, goes the
    // same way, and only its own clock has to be carried on by the same additions.
    struct ClockLog {
        struct Ticks {
            float dt;
            long count;
        };
        std::vector<Ticks> ticks;
        // Where the sweep left its copy (see Keep): ticks[0, keptAt - 1) and keptCount of the next.
        std::size_t keptAt = 0;
        long keptCount = 0;

        void Add(float dt, long count) {
            if (!ticks.empty() && ticks.back().dt == dt)
                ticks.back().count += count;
            else
                ticks.push_back({dt, count});
        }
        void MarkKept() {
            keptAt = ticks.size();
            keptCount = ticks.empty() ? 0 : ticks.back().count;
        }
        // A clock reading `time` carried on by the same additions: where it read at the copy, and
        // at the end.
        std::pair<float, float> Replay(float time) const;
    };

    // The sweeps of a run from its first obstacle, kept as the level builder adds obstacles at
    // its end, so that each new one is checked from where the run stood rather than from its
    // start. Only the obstacles the sweeps can still meet are kept: one whose reach ends before
    // the newest one's begins lies behind every sweep, so a check costs the same however long
    // the run has grown.
    class GrowingRun {
    public:
        explicit GrowingRun(const Passability& passability);
        // True when `next` (after every obstacle of the run along the road) leaves a way through
        // the run with it at every arrival phase and speed; it then joins the run. A run that
        // ended more than RunGap before it starts again with it.
        bool TryAppend(const PlacedObstacle& next);
        void Clear();

    private:
        // A sweep that met only walls from where it started, kept with where it started so that
        // the sweeps of its speed that start the same way take its way (see ClockLog).
        struct Leader {
            std::size_t sweep;
            std::uint64_t print;  // see Print
            float z;
            Spans reachable;
            ClockLog clock;
        };
        // Where the reach of the last saw ahead ends: a sweep that stands past it can meet only
        // walls from there on.
        float SawsAheadEnd() const;
        // A mix of where the sweep stands and its reachable positions: sweeps that stand alike
        // have the same, so a leader whose differs is passed over at one look.
        static std::uint64_t Print(const Sweep& sweep);
        // Where this trial's leaders at the sweep's speed are found by their Print: the slot of the
        // one that started as `sweep` (of that print) stands, or the empty slot it would take.
        std::uint8_t& LeaderSlot(const Sweep& sweep, std::size_t speed, std::uint64_t print);

        const Passability* passability;
        std::vector<PlacedObstacle> ahead;  // the run's obstacles not yet behind every sweep
        std::vector<Span> aheadReach;       // their reaches along the road
        // Stopped where the last obstacle's reach begins; the first sweepCount are the run's.
        // Every list keeps room for a run with saws, so no sweep's own list is ever let go.
        std::vector<Sweep> sweeps, trial;
        // The same sweeps checked on to the end of the run, where nothing was left ahead of
        // them. The next obstacle's check goes on from there when that is not past where its
        // reach begins: up to there it would take exactly the same steps.
        std::vector<Sweep> ends, trialEnds;
        bool endsKept = false;  // `ends` belong to `sweeps` (not since a run started or met its first saw)
        std::size_t sweepCount = 0;
        std::size_t lastBlocked = 0;  // the trial sweep that found no way through last
        bool moving = false;          // the run has a saw: every phase is swept
        float reachEnd = 0;
        // The leaders of one trial, by speed; each list keeps room for every phase. A speed's slots
        // hold 1 + the index of a leader, or 0, open-addressed by the print's top bits.
        static constexpr std::size_t kLeaderSlots = 64;
        std::vector<std::vector<Leader>> leaders;
        std::vector<std::size_t> leaderCount;
        std::vector<std::array<std::uint8_t, kLeaderSlots>> leaderSlots;
    };

private:
    // How many sweeps a run needs: one for every speed, times every phase when it is `moving`.
    std::size_t SweepsFor(bool moving) const;
    // Makes the first SweepsFor(moving) of `sweeps` those a run starts with at the pivot z
    // `from`, growing the list if it is shorter; returns how many.
    std::size_t StartSweeps(float from, bool moving, std::vector<Sweep>& sweeps) const;
    // Where an advancing sweep leaves a copy of itself: as it was when its pivot z first reached
    // `from`, exactly as if it had been advanced only that far.
    struct Keep {
        float from;
        Sweep* into;

        // Leaves the copy once the sweep's pivot has reached `from` (the first time only).
        void AtReach(const Sweep& sweep, ClockLog* clock) {
            if (into && sweep.z >= from) Now(sweep, clock);
        }
        // Leaves the copy where the sweep stands, if it has not left it yet: a sweep that stopped
        // short of `from` had nothing left ahead.
        void Now(const Sweep& sweep, ClockLog* clock) {
            if (!into) return;
            *into = sweep;
            into = nullptr;
            if (clock) clock->MarkKept();
        }
    };
    // The ReachAlongRoad of each of `run`, looked up once for all the sweeps that go past it.
    void ReachesOf(std::span<const PlacedObstacle> run, std::vector<Span>& into) const;
    // Advances `sweep` over `run` (whose ReachesOf are `reaches`) until its pivot z reaches
    // `until`; false when no lateral position is left on the way (the sweep then stops where
    // that happened). Every addition to the sweep's clock, and where it left its copy, go into
    // `clock` when there is one.
    bool Advance(Sweep& sweep, std::span<const PlacedObstacle> run, std::span<const Span> reaches, float until,
                 Keep keep = {0, nullptr}, ClockLog* clock = nullptr) const;
    // Every reachable position of `sweep` spreads by the lateral distance the truck covers in `dt`.
    void Spread(Sweep& sweep, float dt) const;
    // Advance to the end of `run` where every obstacle but its last lies behind the sweep, as the
    // builder's sweeps mostly stand when its newest obstacle is checked: the skip to that one's
    // reach and the following of it alone, with none of the others looked up. True when that
    // took the sweep past the reach; otherwise it stands where the general way goes on from,
    // having kept its copy if it passed `keep.from`.
    bool FollowLastAlone(Sweep& sweep, std::span<const PlacedObstacle> run, std::span<const Span> reaches, Keep& keep,
                         ClockLog* clock) const;
    // Where `o` closes the road for the truck's pivot at `time`: the open stretch between.
    Span Closed(const PlacedObstacle& o, float time) const;
    // Takes the steps of `sweep` past `alone`, the only obstacle in reach, while the reachable
    // positions keep one shape: a stretch on either side of it, each with its inner end pressed
    // against the obstacle and its outer end spreading. Each inner end is then where the
    // obstacle stood a step ago plus the spread, so a saw's exact place is needed only at the
    // last of those steps; the steps between are decided on bounds of where it can be. Stops
    // short of the segment's end (z past `leaving` or at `nextReach`) and of `until`; false when
    // not one step could be taken that way (the sweep is then as it was).
    bool FollowAlone(Sweep& sweep, const PlacedObstacle& alone, float nextReach, float leaving, float until,
                     ClockLog* clock) const;
    float HalfWidth(const PlacedObstacle& o) const;
    float HalfDepth(const PlacedObstacle& o) const;
    float CentreX(const PlacedObstacle& o, float time) const;

    // Room made up front, well past what a level needs: obstacles stand at least 2 apart, so a
    // handful at most lie within one reach. A list that needed more would simply grow.
    static constexpr std::size_t kAheadRoom = 16;
    // A leader's clock is carried on by a skip to the new wall's reach and the steps past it: two
    // runs of additions in every level seen, room for a few walls more.
    static constexpr std::size_t kTicksRoom = 8;

    TruckReach reach;
    engine::Vec3 wallHalf, sawHalf;
    float sawAmplitude;
    // The sizes let FollowAlone's shape hold from step to step: a saw moves less than the
    // reachable positions spread in one step, and a closed stretch is wider than two spreads.
    bool sawFollowable = false, wallFollowable = false;
    double sawStepsPerUnit = 0;  // the fewest steps a saw takes to move one unit across
    // Looked up at every followed stretch, so worked out once.
    float wallHalfWidth = 0, sawHalfWidth = 0;  // see HalfWidth
    float stepSpread = 0;                       // how far the reachable positions spread in a step
    double leastStepSpread = 0;                 // that less the most one rounding within the road takes
    mutable Spans spare, before;  // reused by every sweep
    mutable std::vector<std::size_t> touchingNow;
};

}  // namespace game
