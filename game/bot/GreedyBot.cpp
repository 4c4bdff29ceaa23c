#include "game/bot/GreedyBot.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/truck/Player.h"

namespace game {

void GreedyBot::Drive(engine::Scene& scene) {
    GameManager* flow = GameManager::instance;
    if (!flow || !flow->player || !flow->level) return;
    const Player& truck = *flow->player;
    const bool steering =
        truck.state == Player::State::Moving && flow->state == GameManager::ApplicationState::Gameplay;
    // Saws seen in an earlier level may be the same pooled objects somewhere else now.
    if (steering && !driving) planner.Reset();
    driving = steering;

    if (steering) {
        // The target is one planning slice ahead: reaching it in that time follows the plan.
        const float target = planner.ChooseTarget(truck, *flow->level, scene.time.fixedTime);
        hand.Steer(scene, truck, (target - truck.transform().position().x) / RoadPlanner::kSlice);
    } else if (truck.state == Player::State::FinalAcceleration) {
        Tap(scene);
    } else {
        SteeringHand::Lift(scene);
    }
}

void GreedyBot::Tap(engine::Scene& scene) {
    engine::Input& input = scene.input;
    // Taps counted in frames of 1/60 s, as a bot's frames are.
    const double taps = static_cast<double>(scene.time.frameCount) * tapsPerSecond / 60.0;
    const bool down = tapsPerSecond > 0 && taps - std::floor(taps) < 0.5;
    if (!down) {
        input.ReleasePointer();
        return;
    }
    // Every press is a tap; a finger still down from steering first comes up.
    if (!input.pointer.held)
        input.PressPointer({SteeringHand::kRestX * static_cast<float>(scene.display.width),
                            SteeringHand::kRestY * static_cast<float>(scene.display.height)});
}

}  // namespace game
