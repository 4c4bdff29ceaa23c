#include "game/bot/RoadPlanner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/Level.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"

namespace game {
namespace {

// A saw swings across the road and back in about 6.3 s: one radian per second of game time.
constexpr float kSawRadiansPerSecond = 1.0f;

// Extra lateral clearance, world units: obstacles and wrong boxes are given a wide berth, a box
// worth taking must be met squarely.
constexpr float kObstacleMargin = 0.1f;
constexpr float kWrongBoxMargin = 0.12f;
constexpr float kOwnBoxMargin = -0.1f;

// What things are worth, in points of a collected box.
constexpr float kOwnBoxValue = 1;
constexpr float kWrongBoxCost = 4;                // a point, a tower box and some speed
constexpr float kEmptyTowerWrongBoxCost = 1000;  // the level is lost
constexpr float kObstacleCost = 10000;           // the level is lost, with the whole tower
// Nearer cells count more: a cell t seconds ahead weighs 1 / (1 + kDiscount * t).
constexpr float kDiscount = 0.5f;
// Small pulls that keep the path smooth, the target steady and the truck off the edges.
// A shift costs more the later it comes, so of two equal plans the one that moves early wins:
// a plan that dodges at the last moment leaves the truck no time to follow it.
constexpr float kShiftCost = 0.001f;     // per lane a path shifts between two slices, per slice ahead
constexpr float kChangePenalty = 0.005f;  // per world unit the next target moves from the last
constexpr float kCentrePull = 0.0005f;   // per world unit from the centre line, per slice

}  // namespace

RoadPlanner::RoadPlanner() {
    ahead.reserve(kSightRoom);
    saws.reserve(kSawRoom);
    sawsNow.reserve(kSawRoom);
}

void RoadPlanner::Reset() {
    saws.clear();
    ahead.clear();
    lastTarget = 0;
}

float RoadPlanner::ChooseTarget(const Player& truck, const Level& level, double stepTime) {
    See(truck, level, stepTime);
    FillCells();
    // The plan's shift for the next slice, taken from where the truck really is rather than
    // from the middle of its lane, so following it at kLaneWidth / kSlice per lane is exact.
    const int here = LaneOf(model.x);
    lastTarget = std::clamp(model.x + kLaneWidth * static_cast<float>(BestNextLane() - here), -kRoadHalfWidth, kRoadHalfWidth);
    return lastTarget;
}

void RoadPlanner::See(const Player& truck, const Level& level, double stepTime) {
    const engine::Vec3 position = truck.transform().position();
    const engine::Vec3 velocity = truck.rb->velocity();
    const auto* body = truck.gameObject().GetComponent<engine::BoxCollider>();
    const engine::Vec3 size = body ? body->size() : engine::Vec3(1);
    const engine::Vec3 centre = body ? body->center() : engine::Vec3(0);
    model.x = position.x;
    model.frontZ = position.z + centre.z + size.z * 0.5f;
    model.backZ = position.z + centre.z - size.z * 0.5f;
    model.halfWidth = size.x * 0.5f;
    model.speed = std::max(velocity.z, 1.0f);
    model.towerBoxes = static_cast<int>(truck.boxes.size());
    model.color = truck.gameColor;

    const float nearZ = model.backZ - 1;
    const float farZ = model.frontZ + model.speed * kSlice * kSlices + 1;
    ahead.clear();
    sawsNow.clear();
    for (LevelObject* object : level.levelObjects) {
        if (!object || !object->gameObject().activeInHierarchy()) continue;
        const engine::Vec3 at = object->transform().position();
        if (at.z < nearZ || at.z > farZ) continue;
        Sighting s;
        s.x = at.x;
        s.z = at.z;
        s.halfWidth = object->halfSize.x;
        s.halfDepth = object->halfSize.z;
        if (const auto* box = dynamic_cast<const Box*>(object)) {
            s.kind = Kind::Box;
            s.color = box->gameColor;
            s.collectable = box->state == Box::State::Idle;
        } else if (const auto* gate = dynamic_cast<const ColorChanger*>(object)) {
            s.kind = Kind::Gate;
            s.color = gate->gameColor;
        } else if (const auto* saw = dynamic_cast<const Saw*>(object)) {
            s.kind = Kind::Obstacle;
            s.swings = saw->state == Saw::State::Strafing;
            SawTrack& track = Track(*saw);
            if (s.swings) s.phase = SawPhase(*saw, track, stepTime);
        } else if (dynamic_cast<const Wall*>(object)) {
            s.kind = Kind::Obstacle;
        } else {
            continue;  // the finish area's zones lie beyond the road
        }
        ahead.push_back(s);
    }
    std::sort(ahead.begin(), ahead.end(), [](const Sighting& a, const Sighting& b) { return a.z < b.z; });
    saws.swap(sawsNow);
}

RoadPlanner::SawTrack& RoadPlanner::Track(const Saw& saw) {
    const auto seen = std::find_if(saws.begin(), saws.end(), [&](const auto& entry) { return entry.first == &saw; });
    sawsNow.emplace_back(&saw, seen != saws.end() ? seen->second : SawTrack{});
    return sawsNow.back().second;
}

// The phase of x = A sin(phase + t) from two sightings a step apart: the position gives the sine,
// the direction of travel picks the branch.
float RoadPlanner::SawPhase(const Saw& saw, SawTrack& track, double stepTime) {
    const float x = saw.transform().position().x;
    if (track.known && stepTime > track.time) {
        const float v = static_cast<float>((x - track.x) / (stepTime - track.time));
        const float a = Saw::kStrafeAmplitude;
        track.phase = std::atan2(x / a, v / (a * kSawRadiansPerSecond));
    } else if (!track.known) {
        track.phase = std::asin(std::clamp(x / Saw::kStrafeAmplitude, -1.0f, 1.0f));
    }
    if (!track.known || stepTime > track.time) {
        track.x = x;
        track.time = stepTime;
        track.known = true;
    }
    return track.phase;
}

void RoadPlanner::FillCells() {
    // Every cell is written here, so the grid is never cleared first.
    cells.resize(static_cast<std::size_t>((kSlices + 1) * kLanes));
    float centrePull[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) centrePull[lane] = -kCentrePull * std::fabs(LaneX(lane));
    std::fill_n(cells.begin(), kLanes, 0.0f);
    for (int slice = 1; slice <= kSlices; ++slice) std::copy_n(centrePull, kLanes, &Cell(slice, 0));
    // Gates span the road: whatever the truck does, it wears their colour beyond them.
    const GameColor* color = model.color;
    for (const Sighting& s : ahead) {
        if (s.kind == Kind::Gate) {
            if (s.z + s.halfDepth >= model.backZ) color = s.color;
            continue;
        }
        AddSighting(s, color);
    }
}

void RoadPlanner::AddSighting(const Sighting& s, const GameColor* colorThere) {
    const float tIn = (s.z - s.halfDepth - model.frontZ) / model.speed;
    const float tOut = (s.z + s.halfDepth - model.backZ) / model.speed;
    const float horizon = kSlice * kSlices;
    if (tOut < 0 || tIn > horizon) return;
    const bool own = s.kind == Kind::Box && s.color == colorThere;
    if (own && !s.collectable) return;
    const float margin = s.kind == Kind::Obstacle ? kObstacleMargin : own ? kOwnBoxMargin : kWrongBoxMargin;
    const float reach = model.halfWidth + s.halfWidth + margin;
    // Something beside the truck already: its contact, if any, has happened.
    if (tIn < 0 && !s.swings && std::fabs(model.x - s.x) < model.halfWidth + s.halfWidth) return;

    float value = -kObstacleCost;
    if (s.kind == Kind::Box) value = own ? kOwnBoxValue : model.towerBoxes == 0 ? -kEmptyTowerWrongBoxCost : -kWrongBoxCost;
    // An obstacle holds every slice the pass touches, including the ones it begins and ends in,
    // since the truck is somewhere between two slices' positions in between; a box counts in
    // the slices inside the pass, or the nearest one when the pass is shorter than a slice.
    const bool obstacle = s.kind == Kind::Obstacle;
    int first = std::max(1, static_cast<int>(obstacle ? std::floor(tIn / kSlice) : std::ceil(tIn / kSlice)));
    int last = std::min(kSlices, static_cast<int>(obstacle ? std::ceil(tOut / kSlice) : std::floor(tOut / kSlice)));
    if (first > last) first = last = std::clamp(static_cast<int>(std::lround((tIn + tOut) * 0.5f / kSlice)), 1, kSlices);
    // A box of the truck's colour is taken once, where the truck first reaches it.
    if (own) last = first;
    for (int slice = first; slice <= last; ++slice) {
        const float t = kSlice * static_cast<float>(slice);
        const float weight = 1 / (1 + kDiscount * t);
        const float x = s.swings ? Saw::kStrafeAmplitude * std::sin(s.phase + kSawRadiansPerSecond * t) : s.x;
        // Only lanes near x can be within reach: the test runs on those alone, with two lanes
        // of slack either side so rounding cannot leave one out.
        const int from = std::max(0, static_cast<int>(std::floor((x - reach + kRoadHalfWidth) / kLaneWidth)) - 2);
        const int to = std::min(kLanes - 1, static_cast<int>(std::ceil((x + reach + kRoadHalfWidth) / kLaneWidth)) + 2);
        for (int lane = from; lane <= to; ++lane)
            if (std::fabs(LaneX(lane) - x) < reach) Cell(slice, lane) += value * weight;
    }
}

int RoadPlanner::LaneOf(float x) {
    return std::clamp(static_cast<int>(std::lround((x + kRoadHalfWidth) / kLaneWidth)), 0, kLanes - 1);
}

int RoadPlanner::BestNextLane() {
    // best(slice, lane): the most a path from that cell to the horizon collects.
    best.resize(cells.size());
    std::fill_n(best.begin(), kLanes, 0.0f);  // slice 0; the loops below write every other one
    const auto at = [](int slice, int lane) { return static_cast<std::size_t>(slice * kLanes + lane); };
    for (int lane = 0; lane < kLanes; ++lane) best[at(kSlices, lane)] = Cell(kSlices, lane);
    // Run every frame, so it goes shift by shift over all lanes at once: every lane's maximum is
    // taken over the same candidates as lane by lane, but the lanes no longer wait on each other.
    // The next slice sits between kReachLanes cells of -infinity either side, so every shift runs
    // over every lane at once: a shift off the road is a candidate that never wins.
    float next[kLanes];
    float after[kReachLanes + kLanes + kReachLanes];
    std::fill(std::begin(after), std::end(after), -INFINITY);
    for (int slice = kSlices - 1; slice >= 1; --slice) {
        std::copy_n(&best[at(slice + 1, 0)], kLanes, after + kReachLanes);
        std::fill(std::begin(next), std::end(next), -INFINITY);
        for (int shift = -kReachLanes; shift <= kReachLanes; ++shift) {
            const float cost = kShiftCost * static_cast<float>(slice * std::abs(shift));
            const float* shifted = after + kReachLanes + shift;
            for (int lane = 0; lane < kLanes; ++lane) {
                const float candidate = shifted[lane] - cost;
                next[lane] = next[lane] < candidate ? candidate : next[lane];  // std::max, in a form that vectorises
            }
        }
        for (int lane = 0; lane < kLanes; ++lane) best[at(slice, lane)] = Cell(slice, lane) + next[lane];
    }
    const int here = LaneOf(model.x);
    int choice = here;
    float choiceValue = -INFINITY;
    for (int to = std::max(0, here - kReachLanes); to <= std::min(kLanes - 1, here + kReachLanes); ++to) {
        const float value = best[at(1, to)] - kShiftCost * static_cast<float>(std::abs(to - here)) -
                            kChangePenalty * std::fabs(LaneX(to) - lastTarget);
        if (value > choiceValue) {
            choiceValue = value;
            choice = to;
        }
    }
    return choice;
}

}  // namespace game
