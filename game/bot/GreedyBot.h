// The bot that plays to win: while the truck drives it steers toward the boxes of the colour the
// truck will have when it gets there and around boxes of other colours, walls and saws
// (RoadPlanner picks the lateral target, SteeringHand drags toward it); in the finish run it taps
// as fast as a quick finger does; otherwise its finger is up.
#pragma once

#include <cstdint>

#include "game/bot/Bot.h"
#include "game/bot/RoadPlanner.h"
#include "game/bot/SteeringHand.h"

namespace game {

class GreedyBot final : public Bot {
public:
    // One tap: the finger is down this many frames and up as many (10 taps a second at 60 frames).
    static constexpr std::uint64_t kTapHalfPeriodFrames = 3;

    void Drive(engine::Scene& scene) override;

private:
    void TapFast(engine::Scene& scene);

    RoadPlanner planner;
    SteeringHand hand;
    bool driving = false;  // the truck was steering at the last frame
};

}  // namespace game
