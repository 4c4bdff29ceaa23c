#include "game/level/Passability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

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

// Where a saw stands is read from a sine table whenever the decision it feeds is clear by more
// than kSlack either way; only a close call, and the last step of each stretch followed, take
// the exact sine. The table's own error is below 2e-6 and float rounding adds less than 1e-6.
constexpr int kSineCells = 2048;
constexpr double kSlack = 1e-3;
// The saw's clock moves by at most one step plus the rounding of two sums between two steps,
// so long as it reads below kClockLimit (where a float's spacing is 4.9e-4).
constexpr double kClockStep = 0.011;
constexpr double kClockLimit = 4096;

double SineNear(float angle) {
    static const std::array<double, kSineCells + 1> table = [] {
        std::array<double, kSineCells + 1> values{};
        for (int i = 0; i <= kSineCells; ++i) values[i] = std::sin(2 * std::numbers::pi * i / kSineCells);
        return values;
    }();
    const double cells = angle * (kSineCells / (2 * std::numbers::pi));
    const int whole = static_cast<int>(cells);
    const double part = cells - whole;
    const int cell = whole & (kSineCells - 1);
    return table[cell] + part * (table[cell + 1] - table[cell]);
}

// A float sum grown by the same step again and again, as a loop of additions makes it: within
// one binade every addition rounds to the same amount (a tie rounds to even, after which the
// amount repeats too), so a run of them is one multiplication. `count` additions from `x` are
// sure to stay in the binade; 0 where they must be taken one by one.
// The browser build's standard library has no std::bit_cast.
template <class To, class From>
To BitsAs(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

struct Repeats {
    float amount = 0;
    long count = 0;
};

Repeats RepeatedAddition(float x, float step) {
    if (!(step > 0 && x > 4 * step && x < std::numeric_limits<float>::max() / 4)) return {};
    const auto exponent = BitsAs<std::uint32_t>(x) & 0x7F800000u;
    if (exponent < (25u << 23)) return {};  // too small for a normal unit
    const float top = BitsAs<float>(exponent + (1u << 23));
    const float unit = BitsAs<float>(exponent - (23u << 23));
    const float once = x + step, twice = once + step;
    const float amount = once - x;
    if (!(amount > 0) || twice - once != amount) return {};  // a step lost in rounding is left to the loop
    // Each addition starts at most amount + 2 units below the top, so its exact sum rounds
    // among this binade's floats.
    const double room = (static_cast<double>(top) - amount - 2.0 * unit - x) / amount;
    if (!(room >= 2)) return {};
    return {amount, static_cast<long>(std::min(room, 1e9)) - 1};
}

// How many steps of `step` it takes to cover `distance`, at least one: a quotient rounded up
// without a call to the library's ceil (the build targets plain x86-64, which has no rounding
// instruction).
long StepsCovering(double distance, double step) {
    const double quotient = std::min(distance / step, 1e9);
    const long whole = static_cast<long>(quotient);
    return std::max(whole + (static_cast<double>(whole) < quotient ? 1 : 0), 1L);
}

// `count` additions of `dt` to `time`, each rounded as a loop of them rounds it.
float AddRepeatedly(float time, float dt, long count) {
    while (count > 0) {
        const Repeats repeats = count > 2 ? RepeatedAddition(time, dt) : Repeats{};
        if (repeats.count > 1) {
            const long taken = std::min(count, repeats.count);
            time += static_cast<float>(taken) * repeats.amount;
            count -= taken;
        } else {
            time += dt;
            --count;
        }
    }
    return time;
}

// The sweeps of one speed go along the same pivot z whatever their phase, so they ask for the
// same runs of additions one after another: the latest answers are kept by where they start.
Repeats RepeatedAdditionKept(float x, float step) {
    struct Kept {
        float x = -1, step = 0;
        Repeats repeats;
    };
    constexpr std::uint32_t kKept = 256;
    thread_local std::array<Kept, kKept> kept{};
    const std::uint32_t bits = BitsAs<std::uint32_t>(x);
    Kept& slot = kept[(bits ^ (bits >> 11)) & (kKept - 1)];
    if (slot.x != x || slot.step != step) slot = {x, step, RepeatedAddition(x, step)};
    return slot.repeats;
}

// Where a pivot z stepped on by `step` from `z` first stands at or past `stop` or past `leaving`,
// and after how many steps (at least one). A followed stretch goes along it step by step, but
// only its end is ever read.
struct Path {
    long steps = 0;
    float end = 0;
};

Path PathUntil(float z, float step, float stop, float leaving) {
    long steps = 1;
    z += step;
    const double segmentEnd = std::min<double>(stop, leaving);
    while (z < stop && z <= leaving) {
        long taken = 1;
        const Repeats along = segmentEnd - z > 2.0 * step ? RepeatedAdditionKept(z, step) : Repeats{};
        if (along.count > 1) {
            // Up to the segment's end: the last step taken starts where the segment still holds.
            taken = std::min(along.count, StepsCovering(segmentEnd - z, along.amount));
            const auto holds = [&](long before) {
                const float at = z + static_cast<float>(before) * along.amount;
                return at < stop && at <= leaving;
            };
            while (taken > 1 && !holds(taken - 1)) --taken;
        }
        z = taken == 1 ? z + step : z + static_cast<float>(taken) * along.amount;
        steps += taken;
    }
    return {steps, z};
}

// Every phase of a speed follows an obstacle from the same z, one after another: the latest
// paths are kept by where they start.
Path PathUntilKept(float z, float step, float stop, float leaving) {
    struct Kept {
        float z = -1, step = 0, stop = 0, leaving = 0;
        Path path;
    };
    constexpr std::uint32_t kKept = 64;
    thread_local std::array<Kept, kKept> kept{};
    const std::uint32_t bits = BitsAs<std::uint32_t>(z) ^ (BitsAs<std::uint32_t>(step) * 0x9E3779B1u);
    Kept& slot = kept[(bits ^ (bits >> 13)) & (kKept - 1)];
    if (slot.z != z || slot.step != step || slot.stop != stop || slot.leaving != leaving)
        slot = {z, step, stop, leaving, PathUntil(z, step, stop, leaving)};
    return slot.path;
}

}  // namespace

Passability::Passability(TruckReach truck, engine::Vec3 wallSize, engine::Vec3 sawSize, float sawAmplitude)
    : reach(truck), wallHalf(wallSize * 0.5f), sawHalf(sawSize * 0.5f), sawAmplitude(sawAmplitude) {
    touchingNow.reserve(kAheadRoom);
    wallHalfWidth = wallHalf.x + reach.colliderSize.x * 0.5f + kClearance;
    sawHalfWidth = sawHalf.x + reach.colliderSize.x * 0.5f + kClearance;
    stepSpread = reach.maxStrafe * kTimeStep;
    leastStepSpread = stepSpread - 2.0 * reach.lateralBound * std::numeric_limits<float>::epsilon();
    const double spread = stepSpread;
    const double motion = sawAmplitude * kClockStep + 2 * kSlack;
    const double half = HalfWidth(PlacedObstacle{PlacedObstacle::Kind::Saw});
    sawFollowable = sawAmplitude >= 0 && spread > motion + kSlack && half > spread + motion + 2 * kSlack &&
                    sawAmplitude - half + spread + kSlack < reach.lateralBound;
    if (sawAmplitude > 0) sawStepsPerUnit = 1 / (sawAmplitude * kClockStep);
    wallFollowable = spread > 0 && HalfWidth(PlacedObstacle{PlacedObstacle::Kind::Wall}) > spread + kSlack;
}

float Passability::HalfWidth(const PlacedObstacle& o) const {
    return o.kind == PlacedObstacle::Kind::Wall ? wallHalfWidth : sawHalfWidth;
}

float Passability::HalfDepth(const PlacedObstacle& o) const {
    const float own = o.kind == PlacedObstacle::Kind::Wall ? wallHalf.z : sawHalf.z;
    return own + reach.colliderSize.z * 0.5f + kClearance;
}

float Passability::CentreX(const PlacedObstacle& o, float time) const {
    if (o.kind == PlacedObstacle::Kind::Wall) return o.x;
    return sawAmplitude * std::sin(time + o.timeOffset);
}

Passability Passability::StepByStep() const {
    Passability plain = *this;
    plain.sawFollowable = plain.wallFollowable = false;
    return plain;
}

Passability::Span Passability::Closed(const PlacedObstacle& o, float time) const {
    const float centre = CentreX(o, time), half = HalfWidth(o);
    return {centre - half, centre + half};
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

std::size_t Passability::SweepsFor(bool moving) const {
    const int speedSteps = std::max(1, static_cast<int>(std::ceil((reach.maxSpeed - reach.minSpeed) / kSpeedStep)));
    return static_cast<std::size_t>((speedSteps + 1) * (moving ? kPhaseSamples : 1));
}

std::size_t Passability::StartSweeps(float from, bool moving, std::vector<Sweep>& sweeps) const {
    const int phases = moving ? kPhaseSamples : 1;
    const std::size_t count = SweepsFor(moving);
    const int speedSteps = static_cast<int>(count) / phases - 1;
    // Never shortened: the builder starts a run at every obstacle, and the sweeps' own lists
    // keep their room.
    if (sweeps.size() < count) sweeps.resize(count);
    for (int s = 0; s <= speedSteps; ++s) {
        const float speed = reach.minSpeed + (reach.maxSpeed - reach.minSpeed) * static_cast<float>(s) / speedSteps;
        for (int p = 0; p < phases; ++p) {
            Sweep& sweep = sweeps[static_cast<std::size_t>(s * phases + p)];
            // The saws' clock reads the phase as the truck meets the run's first reach.
            sweep.phase = sweep.time = kTwoPi * static_cast<float>(p) / phases;
            sweep.speed = speed;
            sweep.z = from;
            sweep.reachable.assign(1, Span{-reach.lateralBound, reach.lateralBound});
        }
    }
    return count;
}

std::optional<Blockage> Passability::FindBlockage(std::span<const PlacedObstacle> run) const {
    if (run.empty()) return std::nullopt;
    const bool moving = std::any_of(run.begin(), run.end(), [](const PlacedObstacle& o) {
        return o.kind == PlacedObstacle::Kind::Saw;
    });
    float from = std::numeric_limits<float>::max();
    for (const PlacedObstacle& o : run) from = std::min(from, ReachAlongRoad(o).first);
    std::vector<Sweep> sweeps;
    StartSweeps(from, moving, sweeps);
    std::vector<Span> along;
    ReachesOf(run, along);
    for (Sweep& sweep : sweeps)
        if (!Advance(sweep, run, along, std::numeric_limits<float>::max()))
            return Blockage{sweep.phase, sweep.speed, sweep.z};
    return std::nullopt;
}

void Passability::ReachesOf(std::span<const PlacedObstacle> run, std::vector<Span>& into) const {
    into.clear();
    for (const PlacedObstacle& o : run) {
        const auto [from, to] = ReachAlongRoad(o);
        into.push_back({from, to});
    }
}

// In place: a stretch grown is written at or before where it was read, and the list only shrinks.
void Passability::Spread(Sweep& sweep, float dt) const {
    const float bound = reach.lateralBound, spread = reach.maxStrafe * dt;
    Spans& spans = sweep.reachable;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span grown{std::max(spans[i].from - spread, -bound), std::min(spans[i].to + spread, bound)};
        if (kept > 0 && grown.from <= spans[kept - 1].to)
            spans[kept - 1].to = std::max(spans[kept - 1].to, grown.to);
        else
            spans[kept++] = grown;
    }
    spans.truncate(kept);
}

bool Passability::FollowLastAlone(Sweep& sweep, std::span<const PlacedObstacle> run, std::span<const Span> reaches,
                                  Keep& keep, ClockLog* clock) const {
    constexpr float kNowhere = std::numeric_limits<float>::max();
    if (run.empty() || sweep.reachable.empty()) return false;
    const Span last = reaches.back();
    if (!(last.to >= sweep.z)) return false;
    for (std::size_t i = 0; i + 1 < reaches.size(); ++i)
        if (!(reaches[i].to < sweep.z)) return false;
    keep.AtReach(sweep, clock);
    if (sweep.z < last.from) {
        // Nothing to meet until its reach: the one step the general way takes there.
        const float dt = (last.from - sweep.z) / sweep.speed;
        sweep.z = last.from;
        sweep.time += dt;
        if (clock) clock->Add(dt, 1);
        Spread(sweep, dt);
        keep.AtReach(sweep, clock);
    }
    while (sweep.z <= last.to) {
        if (!FollowAlone(sweep, run.back(), kNowhere, last.to, kNowhere, clock)) return false;
        keep.AtReach(sweep, clock);
    }
    return true;
}

bool Passability::Advance(Sweep& sweep, std::span<const PlacedObstacle> run, std::span<const Span> reaches, float until,
                          Keep keep, ClockLog* clock) const {
    constexpr float kNowhere = std::numeric_limits<float>::max();
    if (until == kNowhere && FollowLastAlone(sweep, run, reaches, keep, clock)) {
        keep.Now(sweep, clock);
        return true;
    }
    // Which obstacles the body touches, and where the next reach begins, change only where the
    // pivot passes the beginning or the end of a reach: they are looked up again only there.
    float nextReach = kNowhere, leaving = -kNowhere;
    touchingNow.clear();
    while (sweep.z < until) {
        keep.AtReach(sweep, clock);
        const float z = sweep.z;
        if (!(z < nextReach && z <= leaving)) {
            nextReach = kNowhere;
            leaving = kNowhere;
            touchingNow.clear();
            for (std::size_t i = 0; i < run.size(); ++i) {
                const Span along = reaches[i];
                if (along.from > z) {
                    nextReach = std::min(nextReach, along.from);
                } else if (along.to >= z) {
                    touchingNow.push_back(i);
                    leaving = std::min(leaving, along.to);
                }
            }
        }
        const bool touching = !touchingNow.empty();
        if (touchingNow.size() == 1 && FollowAlone(sweep, run[touchingNow[0]], nextReach, leaving, until, clock)) continue;
        // Walls stand still: once a step leaves the reachable positions as they were, every
        // further step among the same walls does too.
        const bool wallsOnly = touching && std::none_of(touchingNow.begin(), touchingNow.end(), [&](std::size_t i) {
            return run[i].kind == PlacedObstacle::Kind::Saw;
        });
        if (wallsOnly) before.assign(sweep.reachable.begin(), sweep.reachable.end());
        for (const std::size_t i : touchingNow) {
            // The open stretch of pivot x whose body would overlap the obstacle's.
            const Span closed = Closed(run[i], sweep.time);
            spare.clear();
            for (const Span& s : sweep.reachable) {
                if (s.from < closed.from) spare.push_back({s.from, std::min(s.to, closed.from)});
                if (s.to > closed.to) spare.push_back({std::max(s.from, closed.to), s.to});
            }
            sweep.reachable = spare;
        }
        if (sweep.reachable.empty()) return false;
        float dt = kTimeStep;
        if (!touching) {
            // Nothing to meet until the next reach (or the stop): skip ahead.
            const float target = std::min(nextReach, until);
            if (target == kNowhere) break;
            dt = (target - z) / sweep.speed;
            sweep.z = target;
        } else {
            sweep.z += sweep.speed * dt;
        }
        sweep.time += dt;
        if (clock) clock->Add(dt, 1);
        Spread(sweep, dt);
        if (wallsOnly && std::equal(before.begin(), before.end(), sweep.reachable.begin(), sweep.reachable.end(),
                                    [](const Span& a, const Span& b) { return a.from == b.from && a.to == b.to; })) {
            long steps = 0;
            for (; sweep.z < until && sweep.z < nextReach && sweep.z <= leaving; ++steps) {
                sweep.z += sweep.speed * kTimeStep;
                sweep.time += kTimeStep;
            }
            if (clock && steps > 0) clock->Add(kTimeStep, steps);
        }
    }
    keep.Now(sweep, clock);
    return true;
}

bool Passability::FollowAlone(Sweep& sweep, const PlacedObstacle& alone, float nextReach, float leaving,
                              float until, ClockLog* clockLog) const {
    const bool wall = alone.kind == PlacedObstacle::Kind::Wall;
    if (!(wall ? wallFollowable : sawFollowable) || sweep.reachable.empty() || sweep.reachable.size() > 2) return false;
    const float bound = reach.lateralBound, half = HalfWidth(alone), spread = stepSpread;
    struct Bounds {
        double leftMost, leftLeast, rightLeast, rightMost;  // of the closed stretch's two ends
    };
    // Where the closed stretch's ends can be at `time`: a wall's exactly, a saw's from the table,
    // or nowhere where its clock reads too far out for the bound on its motion.
    const auto closedBounds = [&](float time) -> std::optional<Bounds> {
        if (wall) {
            const Span closed = Closed(alone, time);
            return Bounds{closed.from, closed.from, closed.to, closed.to};
        }
        const float angle = time + alone.timeOffset;
        if (!(time >= 0 && angle >= 0 && time < kClockLimit && angle < kClockLimit)) return std::nullopt;
        const double centre = sawAmplitude * SineNear(angle);
        return Bounds{centre - kSlack - half, centre + kSlack - half, centre - kSlack + half, centre + kSlack + half};
    };
    // The first step: each stretch keeps its part left of the obstacle with that part's right
    // end pressed against it, and its part right of it likewise, or loses it; the outer ends are
    // exact and spread on as usual. Anything closer than the bounds tell is left to the exact step.
    const std::optional<Bounds> now = closedBounds(sweep.time);
    if (!now) return false;
    // Named values, not a structured binding: the browser build's compiler cannot capture one.
    const double leftMost = now->leftMost, leftLeast = now->leftLeast, rightLeast = now->rightLeast,
                 rightMost = now->rightMost;
    bool hasLeft = false, hasRight = false;
    float outerLeft = 0, outerRight = 0;
    // Beside a wall a part may not reach it yet: its inner end spreads freely until it does,
    // and is pressed against it from then on.
    bool leftFree = false, rightFree = false;
    float innerLeft = 0, innerRight = 0;
    for (const Span& s : sweep.reachable) {
        bool left = false, right = false;
        if (s.from < leftMost)
            left = true;
        else if (!(s.from > leftLeast))
            return false;
        if (s.to > rightMost)
            right = true;
        else if (!(s.to < rightLeast))
            return false;
        if (left) {
            if (hasLeft || hasRight) return false;
            if (!(s.to > leftLeast)) {
                if (!wall || right || !(s.to < leftMost)) return false;
                leftFree = true;
                innerLeft = s.to;
            }
            hasLeft = true;
            outerLeft = s.from;
        }
        if (right) {
            if (hasRight) return false;
            if (!(s.from < rightLeast)) {
                if (!wall || left || !(s.from > rightMost)) return false;
                rightFree = true;
                innerRight = s.from;
            }
            hasRight = true;
            outerRight = s.to;
        }
    }
    if (!hasLeft && !hasRight) return false;  // closed here: the exact step says so
    if (!hasLeft) outerLeft = -bound;  // unread: as far as it would spread
    if (!hasRight) outerRight = bound;
    const float zStep = sweep.speed * kTimeStep, zStop = std::min(until, nextReach);
    float lastTime = sweep.time;
    // An outer end sure to reach the road bound within the steps taken is put there at once:
    // each step moves it by the spread less at most one rounding of a sum within twice the bound.
    const auto spreadEnds = [&](long steps) {
        if (steps > 4) {
            const double travelled = steps * leastStepSpread;
            if (outerLeft - travelled < -bound - kSlack) outerLeft = -bound;
            if (outerRight + travelled > bound + kSlack) outerRight = bound;
        }
        for (long i = 0; i < steps && outerLeft != -bound; ++i) outerLeft = std::max(outerLeft - spread, -bound);
        for (long i = 0; i < steps && outerRight != bound; ++i) outerRight = std::min(outerRight + spread, bound);
        for (long i = 0; i < steps && leftFree; ++i) {
            leftFree = innerLeft < leftMost;
            if (leftFree) innerLeft = std::min(innerLeft + spread, bound);
        }
        for (long i = 0; i < steps && rightFree; ++i) {
            rightFree = innerRight > rightMost;
            if (rightFree) innerRight = std::max(innerRight - spread, -bound);
        }
    };
    // The pivot's z goes the same way for every clock: only where the steps end is needed, and
    // where they are cut short.
    const float zFrom = sweep.z;
    const Path path = PathUntilKept(zFrom, zStep, zStop, leaving);
    spreadEnds(1);
    sweep.time += kTimeStep;
    if (clockLog) clockLog->Add(kTimeStep, 1);
    // Later steps keep the shape while each kept part stays open: its outer end only moves
    // outwards, so how near the obstacle is to closing a part now, against how fast it can
    // move, tells for how many steps it stays open (a wall's for all of them).
    constexpr long kEvery = std::numeric_limits<long>::max();
    const auto stepsKept = [&]() -> long {
        const std::optional<Bounds> bounds = closedBounds(sweep.time);
        if (!bounds) return 0;
        const double room = std::min(hasLeft ? bounds->leftMost - outerLeft : kEvery,
                                     hasRight ? outerRight - bounds->rightMost : kEvery);
        if (!(room > 0)) return 0;
        if (wall || sawAmplitude == 0) return kEvery;
        // Products by reciprocals rather than quotients: the bound on the motion has far more
        // margin than their rounding takes away.
        const double clock = std::max(sweep.time, sweep.time + alone.timeOffset);
        return static_cast<long>(std::min({room * sawStepsPerUnit, (kClockLimit - clock) * (1 / kClockStep), 1e9})) + 1;
    };
    long taken = 1, covered = 0;
    Repeats clock;  // still true for `count` more additions
    while (taken < path.steps) {
        if (covered == 0) covered = stepsKept();
        if (covered <= 0) break;
        long steps = 1;
        const long left = path.steps - taken;
        if (left > 2) {
            if (clock.count < 2) clock = RepeatedAddition(sweep.time, kTimeStep);
            if (clock.count > 1) steps = std::min({covered, clock.count, left});
        }
        if (steps == 1) {
            clock = {};
            lastTime = sweep.time;
            sweep.time += kTimeStep;
        } else {
            clock.count -= steps;
            lastTime = sweep.time + static_cast<float>(steps - 1) * clock.amount;
            sweep.time += static_cast<float>(steps) * clock.amount;
        }
        spreadEnds(steps);
        covered -= steps;
        taken += steps;
        if (clockLog) clockLog->Add(kTimeStep, steps);
    }
    sweep.z = taken == path.steps ? path.end : AddRepeatedly(zFrom, zStep, taken);
    const Span closed = Closed(alone, lastTime);
    sweep.reachable.clear();
    if (hasLeft) sweep.reachable.push_back({outerLeft, leftFree ? innerLeft : std::min(closed.from + spread, bound)});
    if (hasRight) sweep.reachable.push_back({rightFree ? innerRight : std::max(closed.to - spread, -bound), outerRight});
    return true;
}

std::pair<float, float> Passability::ClockLog::Replay(float time) const {
    float kept = time;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        long count = ticks[i].count;
        if (i + 1 == keptAt) {
            time = AddRepeatedly(time, ticks[i].dt, keptCount);
            kept = time;
            count -= keptCount;
        }
        time = AddRepeatedly(time, ticks[i].dt, count);
    }
    return {kept, time};
}

Passability::GrowingRun::GrowingRun(const Passability& passability) : passability(&passability) {
    // All the room a run needs, made once: obstacles are checked while the level is played.
    ahead.reserve(kAheadRoom);
    aheadReach.reserve(kAheadRoom);
    const std::size_t most = passability.SweepsFor(true);
    for (std::vector<Sweep>* list : {&sweeps, &trial, &ends, &trialEnds}) list->resize(most);
    const std::size_t speeds = passability.SweepsFor(false);
    leaders.resize(speeds);
    leaderCount.assign(speeds, 0);
    leaderSlots.resize(speeds);
    for (std::vector<Leader>& ofSpeed : leaders) {
        ofSpeed.resize(kPhaseSamples);
        for (Leader& leader : ofSpeed) leader.clock.ticks.reserve(kTicksRoom);
    }
}

float Passability::GrowingRun::SawsAheadEnd() const {
    float end = -std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < ahead.size(); ++i)
        if (ahead[i].kind == PlacedObstacle::Kind::Saw) end = std::max(end, aheadReach[i].to);
    return end;
}

std::uint64_t Passability::GrowingRun::Print(const Sweep& sweep) {
    // Adding 0 makes -0 read as 0, which compares equal to it.
    const auto mix = [](std::uint64_t print, float value) {
        return (print ^ BitsAs<std::uint32_t>(value + 0.0f)) * 0x9E3779B97F4A7C15u;
    };
    std::uint64_t print = mix(0, sweep.z);
    for (const Span& s : sweep.reachable) print = mix(mix(print, s.from), s.to);
    return print;
}

std::uint8_t& Passability::GrowingRun::LeaderSlot(const Sweep& sweep, std::size_t speed, std::uint64_t print) {
    static_assert(kLeaderSlots > kPhaseSamples && (kLeaderSlots & (kLeaderSlots - 1)) == 0);
    const auto sameSpan = [](const Span& a, const Span& b) { return a.from == b.from && a.to == b.to; };
    std::array<std::uint8_t, kLeaderSlots>& slots = leaderSlots[speed];
    // Fewer leaders than slots, so an empty one is always met.
    for (std::size_t at = (print >> 58) % kLeaderSlots;; at = (at + 1) % kLeaderSlots) {
        if (slots[at] == 0) return slots[at];
        const Leader& leader = leaders[speed][slots[at] - 1];
        if (leader.print == print && leader.z == sweep.z &&
            std::equal(leader.reachable.begin(), leader.reachable.end(), sweep.reachable.begin(),
                       sweep.reachable.end(), sameSpan))
            return slots[at];
    }
}

void Passability::GrowingRun::Clear() {
    ahead.clear();
    sweepCount = 0;
    endsKept = false;
    moving = false;
}

bool Passability::GrowingRun::TryAppend(const PlacedObstacle& next) {
    // Named values, not a structured binding: the browser build's compiler cannot capture one.
    const std::pair<float, float> nextReach = passability->ReachAlongRoad(next);
    const float from = nextReach.first, to = nextReach.second;
    const bool saw = next.kind == PlacedObstacle::Kind::Saw;
    if (ahead.empty() || from - reachEnd > passability->RunGap()) {
        // Alone an obstacle always leaves a way through.
        ahead.assign(1, next);
        sweepCount = passability->StartSweeps(from, saw, sweeps);
        endsKept = false;
        moving = saw;
        reachEnd = to;
        return true;
    }
    // A first saw makes the arrival moment matter: the phase-free sweeps of the walls so far
    // stand for every phase, each with its own clock.
    const bool widening = saw && !moving;
    const std::size_t trialCount = widening ? sweepCount * kPhaseSamples : sweepCount;
    if (trial.size() < trialCount) {
        trial.resize(trialCount);
        trialEnds.resize(trialCount);
    }
    ahead.push_back(next);
    passability->ReachesOf(ahead, aheadReach);
    // A wall met by a run with saws is met by every phase of each speed, and many of them stand
    // alike where they start: those take the way of the first that stood so (a leader).
    const bool following = !saw && moving;
    if (following) {
        std::fill(leaderCount.begin(), leaderCount.end(), 0);
        for (std::array<std::uint8_t, kLeaderSlots>& slots : leaderSlots) slots.fill(0);
    }
    // Any one sweep left without a way through decides, so the one that decided last goes
    // first, then its neighbours on either side by turns, nearest first: an obstacle moved on a
    // step is mostly closed off by the same arrival again or one beside it, and each trial sweep
    // is made only when its turn comes.
    const float sawsAheadEnd = following ? SawsAheadEnd() : 0;
    bool clear = true;
    const std::size_t decidedLast = lastBlocked % trialCount;
    for (std::size_t k = 0; k < trialCount && clear; ++k) {
        // Without a division per sweep: both sums stay below twice the count.
        const std::size_t away = (k + 1) / 2;
        std::size_t i = k % 2 == 1 ? decidedLast + away : decidedLast + trialCount - away;
        if (i >= trialCount) i -= trialCount;
        // Checked to the end of the run, and kept where the new obstacle's reach begins. A sweep
        // that takes its leader's way is not copied from where it starts.
        Sweep& sweep = trialEnds[i];
        const Sweep* start = &sweep;
        if (widening) {
            const Sweep& walls = sweeps[i / kPhaseSamples];
            sweep.phase = kTwoPi * static_cast<float>(i % kPhaseSamples) / kPhaseSamples;
            sweep.speed = walls.speed;
            sweep.z = walls.z;
            sweep.time = walls.time + sweep.phase;
            sweep.reachable.assign(walls.reachable.begin(), walls.reachable.end());
        } else {
            start = endsKept && ends[i].z <= from ? &ends[i] : &sweeps[i];
        }
        const Passability::Keep keep{from, &trial[i]};
        constexpr float kToTheEnd = std::numeric_limits<float>::max();
        if (!following || !(start->z > sawsAheadEnd)) {
            if (start != &sweep) sweep = *start;
            clear = passability->Advance(sweep, ahead, aheadReach, kToTheEnd, keep);
        } else if (const std::uint64_t print = Print(*start);
                   std::uint8_t& slot = LeaderSlot(*start, i / kPhaseSamples, print)) {
            // Its leader got through, or the trial would have stopped there.
            const Leader& leader = leaders[i / kPhaseSamples][slot - 1];
            const std::pair<float, float> clock = leader.clock.Replay(start->time);
            const float phase = start->phase;
            trial[i] = trial[leader.sweep];
            sweep = trialEnds[leader.sweep];
            trial[i].phase = sweep.phase = phase;
            trial[i].time = clock.first;
            sweep.time = clock.second;
        } else {
            const std::size_t speed = i / kPhaseSamples;
            Leader& first = leaders[speed][leaderCount[speed]++];
            slot = static_cast<std::uint8_t>(leaderCount[speed]);
            first.sweep = i;
            first.print = print;
            first.z = start->z;
            first.reachable = start->reachable;
            first.clock.ticks.clear();
            first.clock.keptAt = 0;
            first.clock.keptCount = 0;
            sweep = *start;
            clear = passability->Advance(sweep, ahead, aheadReach, kToTheEnd, keep, &first.clock);
        }
        if (!clear) lastBlocked = i;
    }
    if (!clear) {
        ahead.pop_back();
        return false;
    }
    // Every list keeps its room for the next obstacle.
    sweeps.swap(trial);
    ends.swap(trialEnds);
    endsKept = true;
    sweepCount = trialCount;
    moving = moving || saw;
    reachEnd = std::max(reachEnd, to);
    // Every sweep now stands at or past `from`: an obstacle whose reach ended before it is never
    // met again, whichever way the run goes on.
    std::erase_if(ahead, [&](const PlacedObstacle& o) { return passability->ReachAlongRoad(o).second < from; });
    return true;
}

}  // namespace game
