// The bot that plays to win: while the truck drives it steers toward the boxes of the colour the
// truck will have when it gets there and around boxes of other colours, walls and saws
// (RoadPlanner picks the lateral target, SteeringHand drags toward it); in the finish run it taps
// at a set rate (as fast as a quick finger does unless told otherwise); otherwise its finger is up.
#pragma once

#include <cstdint>

#include "game/bot/Bot.h"
#include "game/bot/RoadPlanner.h"
#include "game/bot/SteeringHand.h"

namespace game {

class GreedyBot final : public Bot {
public:
    // A quick finger: 10 taps a second.
    static constexpr float kFastTapsPerSecond = 10;

    // Taps per second in the finish run; 0 never taps. Each tap holds the finger down for half
    // its period.
    float tapsPerSecond = kFastTapsPerSecond;

    void Drive(engine::Scene& scene) override;

private:
    void Tap(engine::Scene& scene);

    RoadPlanner planner;
    SteeringHand hand;
    bool driving = false;  // the truck was steering at the last frame
};

}  // namespace game
