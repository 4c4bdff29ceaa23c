#include "game/bot/GreedyBot.h"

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
        TapFast(scene);
    } else {
        SteeringHand::Lift(scene);
    }
}

void GreedyBot::TapFast(engine::Scene& scene) {
    engine::Input& input = scene.input;
    const bool down = (scene.time.frameCount / kTapHalfPeriodFrames) % 2 == 0;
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
