#include "game/bot/SteeringHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/GameSettings.h"
#include "game/truck/Player.h"

namespace game {
namespace {

constexpr float kDragExponent = 1.15f;  // the truck's shaping of a drag
constexpr float kStill = 0.05f;         // world units per second that count as no slide

}  // namespace

float SteeringHand::DragFor(float vx, float wantedVx, float gainPerPixel) {
    if (std::fabs(wantedVx) < kStill && std::fabs(vx) < kStill) return 0;
    if (vx * wantedVx >= 0 && std::fabs(wantedVx) >= std::fabs(vx)) {
        const float shaped = std::fabs(wantedVx - vx) / gainPerPixel;
        const float drag = std::max(std::pow(shaped, 1 / kDragExponent), kHoldDrag);
        return std::copysign(drag, wantedVx);
    }
    // Slower, or the other way. A slide can only be kept (a drag just past the dead zone), left
    // to decay to vx / 1.5 (a still finger) or stopped (a drag against it); the closest wins.
    const float keep = std::fabs(vx - wantedVx);
    const float decay = std::fabs(vx / 1.5f - wantedVx);
    const float stop = std::fabs(wantedVx);
    if (keep <= decay && keep <= stop) return std::copysign(kHoldDrag, vx);
    if (decay <= stop) return 0;
    return -std::copysign(kHoldDrag, vx);
}

void SteeringHand::Steer(engine::Scene& scene, const Player& truck, float wantedVx) {
    engine::Input& input = scene.input;
    const engine::Vec2 rest{kRestX * static_cast<float>(scene.display.width),
                            kRestY * static_cast<float>(scene.display.height)};
    if (!input.pointer.held) {
        // The truck takes the press point as the start of the drag.
        input.PressPointer(rest);
        anchor = rest;
        stepsSeen = scene.time.fixedStepCount;
        return;
    }
    if (scene.time.fixedStepCount != stepsSeen) {
        anchor = input.pointer.position;
        stepsSeen = scene.time.fixedStepCount;
    }

    const float vx = truck.rb->velocity().x;
    const float wanted = std::clamp(wantedVx, -truck.maxStrafe, truck.maxStrafe);
    // A sensitivity of 0 would make every drag useless; the hand then simply drags its hardest.
    const float gainPerPixel = std::max(truck.strafeAcceleration * GameSettings::instance->inputSensitivity, 1e-4f);
    // The drag is worked out in the truck's reference pixels and made in the window's.
    const float toWindow = static_cast<float>(scene.display.width) / Player::kDragReferenceWidth;
    const engine::Vec2 next = anchor + engine::Vec2(DragFor(vx, wanted, gainPerPixel) * toWindow, 0);
    // Near the edge of its reach the finger comes up; the next frame puts it down at rest.
    if (std::fabs(next.x - rest.x) > kReach * static_cast<float>(scene.display.width)) {
        input.MovePointer(anchor);
        input.ReleasePointer();
        return;
    }
    input.MovePointer(next);
}

void SteeringHand::Lift(engine::Scene& scene) { scene.input.ReleasePointer(); }

}  // namespace game
