// One zone of the row of 46 behind the final obstacle. The first box that falls into it
// captures it: the label lies down, confetti plays, the camera glides after it, the game's
// multiplier rises to the zone's value if that is higher, and the whole row takes the colour
// of the zone captured last along the zone gradient.
#pragma once

#include <cstdint>

#include "game/level/LevelObject.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class MultiplierZone final : public LevelObject {
public:
    enum class State : std::uint8_t { None = 0, Uncovered = 1, Captured = 2 };

    // Game time of the latest capture, seconds; shared by all zones and the game flow, never
    // reset between levels.
    static float lastCheckTime;

    float multiplier = 1;  // the zone's score multiplier, 1 to 10
    State state = State::None;

    // The shared zone material, then Uncovered.
    void Initialize();
    // Label text "x" + multiplier with one decimal and "." ("x1.0" ... "x10.0").
    void RefreshLabel();
    void SetupAsUncovered();
    void SetupAsCaptured();

private:
    engine::GameObject* wall = nullptr;  // the upright part shown until the zone is captured

public:
    engine::MeshRenderer* renderer = nullptr;
};

}  // namespace game
