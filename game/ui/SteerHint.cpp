#include "game/ui/SteerHint.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/truck/Player.h"

namespace game {

void SteerHint::Initialize(std::int32_t levelIndex) { gameObject().SetActive(!dismissed && levelIndex <= 0); }

void SteerHint::FrameUpdate() {
    const Player& truck = *GameManager::instance->player;
    // Past the speed arrows there is nothing left to steer, and after a crash nothing at all.
    if (truck.state != Player::State::Moving) {
        gameObject().SetActive(false);
        return;
    }
    if (std::fabs(truck.rb->velocity().x) > kSteeringSpeed) {
        dismissed = true;
        gameObject().SetActive(false);
        return;
    }
    const double phase = scene().time.time / static_cast<double>(sweepTime) * 2 * std::numbers::pi;
    hand->anchoredPosition.x = sweepDistance * static_cast<float>(std::sin(phase));
}

}  // namespace game
