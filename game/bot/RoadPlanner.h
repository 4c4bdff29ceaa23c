// The greedy bot's eyes: looks down the road at what the level has placed ahead of the truck and
// picks the lateral position to head for. It reads only what a player sees: where the boxes,
// gates, walls and saws stand, their colours, how the saws are moving, and the truck itself.
//
// The road ahead is cut into a grid: time slices of kSlice seconds of driving by lanes of
// kLaneWidth across the road. Each cell gets what the truck would meet there: a box of the
// colour the truck will have by then is worth a point where the truck first reaches it, a box of
// another colour costs more than that (everything while the tower is empty), a wall or a saw
// costs everything. A path through the grid may shift by at most kReachLanes lanes per
// slice, as fast as the truck can slide; the best path is found backwards from the horizon, and
// the target is where it stands one slice ahead. Nearer cells weigh more than far ones, because
// the far ones will be looked at again.
//
// Coordinates: world units, x lateral (right positive), z forward; times in seconds of game time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Level;
class Player;
class Saw;
struct GameColor;

class RoadPlanner {
public:
    // Bounds of the lateral targets: the truck's own bound, where it may hug the road's edge.
    static constexpr float kRoadHalfWidth = 2.5f;
    // The grid: a time slice in seconds of driving, how many slices ahead, a lane's width in
    // world units, and how many lanes a path may shift per slice (7 units per second, the
    // truck's own top sideways speed, which one drag reaches within a physics step).
    static constexpr float kSlice = 0.05f;
    static constexpr int kSlices = 32;
    static constexpr float kLaneWidth = 0.05f;
    static constexpr int kReachLanes = 7;
    static constexpr int kLanes = static_cast<int>(2 * kRoadHalfWidth / kLaneWidth + 0.5f) + 1;  // edge to edge

    // The world x to head for now, one slice ahead: heading there at (target - x) / kSlice
    // follows the plan. Call once per frame while the truck drives; `stepTime` is the game time
    // of the latest physics step, when the saws last moved.
    float ChooseTarget(const Player& truck, const Level& level, double stepTime);
    RoadPlanner();
    // Forgets the saws watched and the last target (a new level).
    void Reset();

private:
    enum class Kind : std::uint8_t { Box = 0, Gate = 1, Obstacle = 2 };

    // One thing ahead, as the planner sees it.
    struct Sighting {
        Kind kind = Kind::Box;
        const GameColor* color = nullptr;  // boxes and gates
        float x = 0, z = 0;                // centre, world units
        float halfWidth = 0, halfDepth = 0;
        bool collectable = false;  // a box still lying idle on the road
        // A sliding saw: x(t) = amplitude * sin(phase + t), t from now; none for a standing one.
        bool swings = false;
        float phase = 0;
    };
    // The truck as the model drives it.
    struct TruckModel {
        float x = 0;
        float frontZ = 0, backZ = 0;  // z extent of the body, world units
        float halfWidth = 0;
        float speed = 0;  // forward, world units per second, > 0
        int towerBoxes = 0;
        const GameColor* color = nullptr;
    };
    // Where a saw was last seen, to tell which way it slides.
    struct SawTrack {
        float x = 0;
        double time = 0;
        float phase = 0;
        bool known = false;
    };

    void See(const Player& truck, const Level& level, double stepTime);
    // What each cell of the grid is worth (kSlices + 1 slices, slice 0 now).
    void FillCells();
    void AddSighting(const Sighting& s, const GameColor* colorThere);
    // The lane of the best path one slice ahead.
    int BestNextLane();
    // The saw's entry in the look being made, carried over from the last look.
    SawTrack& Track(const Saw& saw);
    float SawPhase(const Saw& saw, SawTrack& track, double stepTime);

    static float LaneX(int lane) { return -kRoadHalfWidth + kLaneWidth * static_cast<float>(lane); }
    static int LaneOf(float x);
    float& Cell(int slice, int lane) { return cells[static_cast<std::size_t>(slice * kLanes + lane)]; }
    float Cell(int slice, int lane) const { return cells[static_cast<std::size_t>(slice * kLanes + lane)]; }

    // Room kept for what is in sight at once, so that looking costs no heap call.
    static constexpr std::size_t kSightRoom = 512;
    static constexpr std::size_t kSawRoom = 64;

    TruckModel model;
    std::vector<Sighting> ahead;  // sorted by z, nearest first
    // The saws in sight by the last look, and those of the look being made. A saw that leaves
    // the sight is forgotten: the truck never comes back to it, and a pooled saw placed again
    // is another saw.
    std::vector<std::pair<const Saw*, SawTrack>> saws, sawsNow;
    std::vector<float> cells;      // (kSlices + 1) x kLanes, slice by slice
    std::vector<float> best;       // the most a path from each cell to the horizon collects
    float lastTarget = 0;
};

}  // namespace game
