// A greedy driver for the report's runs: each frame it looks at the level objects a few metres
// ahead, picks the lateral position that collects the most boxes of the colour the truck will
// have there while keeping clear of walls, saws and boxes of other colours, and drags the
// pointer toward it as a player would. In the finish run it taps every other frame; after a
// level it goes back to the main menu and starts the next one.
//
// It drives through scene.input only, so the game runs exactly as with a finger. Call Drive
// once before every frame (after input.BeginFrame).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace game {
class GameManager;
class Level;
class Player;
struct GameColor;
struct SceneLinks;
}  // namespace game

namespace bench {

class Autopilot {
public:
    Autopilot(engine::Scene& scene, const game::SceneLinks& links);

    void Drive();

    // Levels that ended (victory or defeat) since the pilot was made.
    int levelsFinished() const { return levelsFinished_; }
    int victories() const { return victories_; }

private:
    void Steer();
    void TapAtTheFinish();
    void BetweenLevels();
    // A stretch of the road ahead, [left, right] in x, that draws the truck (a box of the
    // colour it will have there: weight > 0) or repels it (other boxes, obstacles).
    struct Feature {
        float left, right;
        float weight;
        bool obstacle;  // scored by the distance to a way out, not flatly
    };

    // The x the truck should head for, world units in [-kReach, kReach].
    float ChooseLane();
    // What lies within reach ahead of the truck, into `ahead`.
    void GatherAhead();
    // The colour the truck will have on reaching z: its own, or that of the last gate before z.
    const game::GameColor* ColourAt(float z) const;
    void MovePointerBy(float pixels);

    static constexpr float kReach = 2.4f;  // world units either side of the road's centre

    engine::Scene& scene;
    game::GameManager& flow;
    game::Player& truck;
    game::Level& level;
    std::uint8_t lastState = 0;  // the flow's state at the last Drive
    int stateFrames = 0;         // frames since the flow's state last changed
    bool tapDown = false;
    std::vector<Feature> ahead;  // kept, so a frame does not allocate once it is big enough
    int levelsFinished_ = 0;
    int victories_ = 0;
};

}  // namespace bench
