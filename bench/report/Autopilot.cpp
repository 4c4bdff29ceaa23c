#include "report/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/Level.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"
#include "game/scene/GameSceneContext.h"
#include "game/truck/Player.h"

namespace bench {
namespace {

using game::GameManager;
using game::Player;

constexpr float kLookAhead = 14;          // world units ahead of the truck's pivot
constexpr float kTruckHalfWidth = 0.55f;  // half the body collider's width
constexpr float kTruckFront = 1.55f;      // body collider's front and back, from the pivot
constexpr float kTruckBack = 0.95f;
constexpr float kLaneStep = 0.2f;
constexpr float kSteerGain = 10;          // lateral speed asked for per unit of distance, 1/s
constexpr float kHoldingDrag = 0.3f;   // pixels per frame: above the truck's dead zone
constexpr float kLargestDrag = 80;        // pixels per frame
constexpr int kResultFrames = 90;         // the result is shown this long before going back
constexpr float kDragExponent = 1.15f;    // how the truck shapes a drag (see Player::Control)

// How much a box counts by its distance ahead: slow fading, so a row further on still draws
// the truck.
float BoxNearness(float dz) { return 1.0f / (1.0f + std::max(dz, 0.0f) * 0.25f); }
// How much an obstacle counts by its distance ahead: fast fading, so the nearest one decides
// and the truck can slalom.
float ObstacleWeight(float dz) { return 1000 * std::exp(-std::max(dz, 0.0f) * 0.3f); }

// A lane blocked by an obstacle that covers [left, right] of the road; the further the lane is
// from a way out past an edge that lies on the road, the worse, so of two blocked lanes the
// pilot waits in the one it can leave soonest.
float ObstaclePenalty(float lane, float left, float right, float reach, float weight) {
    if (lane <= left || lane >= right) return 0;
    float toWayOut = 2 * reach;
    if (left >= -reach) toWayOut = lane - left;
    if (right <= reach) toWayOut = std::min(toWayOut, right - lane);
    return weight * (1 + 2 * toWayOut);
}

}  // namespace

Autopilot::Autopilot(engine::Scene& scene, const game::SceneLinks& links)
    : scene(scene), flow(*links.gameManager), truck(*links.player), level(*links.level) {}

void Autopilot::Drive() {
    const auto state = static_cast<std::uint8_t>(flow.state);
    if (state != lastState) {
        if (lastState == static_cast<std::uint8_t>(GameManager::ApplicationState::Gameplay)) {
            ++levelsFinished_;
            if (flow.state == GameManager::ApplicationState::Victory) ++victories_;
        }
        lastState = state;
        stateFrames = 0;
    }
    ++stateFrames;
    if (flow.state != GameManager::ApplicationState::Gameplay) {
        BetweenLevels();
        return;
    }
    switch (truck.state) {
        case Player::State::Moving: Steer(); break;
        case Player::State::FinalAcceleration: TapAtTheFinish(); break;
        case Player::State::Done:
        case Player::State::Stand: scene.input.ReleasePointer(); break;
    }
}

void Autopilot::BetweenLevels() {
    scene.input.ReleasePointer();
    switch (flow.state) {
        case GameManager::ApplicationState::Menu:
            if (stateFrames == 2) flow.StartGame();
            break;
        case GameManager::ApplicationState::Victory:
        case GameManager::ApplicationState::Defeat:
            // The fade out that follows ends in the menu, where the count starts again.
            if (stateFrames == kResultFrames) flow.SwitchToMainMenuAfterGame();
            break;
        case GameManager::ApplicationState::None:
        case GameManager::ApplicationState::Animation:
        case GameManager::ApplicationState::Gameplay: break;
    }
}

void Autopilot::TapAtTheFinish() {
    engine::Input& input = scene.input;
    tapDown = !tapDown;
    if (tapDown)
        input.PressPointer({0.5f * static_cast<float>(scene.display.width), 0.7f * static_cast<float>(scene.display.height)});
    else
        input.ReleasePointer();
}

void Autopilot::Steer() {
    engine::Input& input = scene.input;
    if (!input.pointer.held) {
        input.PressPointer({0.5f * static_cast<float>(scene.display.width), 0.7f * static_cast<float>(scene.display.height)});
        return;
    }
    const float x = truck.transform().position().x;
    const float vx = truck.rb->velocity().x;
    const float error = ChooseLane() - x;
    if (std::fabs(error) < 0.08f && std::fabs(vx) < 0.5f) {
        // Nothing to steer: a finger far from the middle lifts now, so it has room later.
        if (std::fabs(input.pointer.position.x - 0.5f * static_cast<float>(scene.display.width)) > 120) input.ReleasePointer();
        return;
    }
    const float wanted = std::clamp(error * kSteerGain, -truck.maxStrafe, truck.maxStrafe);
    // A drag against the sideways motion stops it dead (Player::Control), so the pilot only
    // drags that way to turn round. Without a drag the sideways speed decays each step, so a
    // small drag holds it and no drag slows it down.
    const bool turning = vx * error < 0;
    if (!turning && std::fabs(vx) > 1.2f * std::fabs(wanted)) return;
    const float change = turning ? std::fabs(wanted) : std::max(std::fabs(wanted) - std::fabs(vx), 0.0f);
    const float perPixel = truck.strafeAcceleration * game::GameSettings::instance->inputSensitivity;
    const float pixels = std::clamp(std::pow(change / perPixel, 1.0f / kDragExponent), kHoldingDrag, kLargestDrag);
    MovePointerBy(std::copysign(pixels, error));
}

void Autopilot::MovePointerBy(float pixels) {
    engine::Input& input = scene.input;
    const float to = input.pointer.position.x + pixels;
    const float margin = 20;
    // At the edge of the screen the finger lifts; it comes down in the middle next frame.
    if (to < margin || to > static_cast<float>(scene.display.width) - margin) {
        input.ReleasePointer();
        return;
    }
    input.MovePointer({to, input.pointer.position.y});
}

float Autopilot::ChooseLane() {
    GatherAhead();
    const float x = truck.transform().position().x;
    float best = x, bestScore = -1e30f;
    for (float lane = -kReach; lane <= kReach + 1e-3f; lane += kLaneStep) {
        float score = -0.02f * std::fabs(lane - x);
        for (const Feature& f : ahead)
            score += f.obstacle ? -ObstaclePenalty(lane, f.left, f.right, kReach, f.weight)
                                : (lane > f.left && lane < f.right ? f.weight : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            best = lane;
        }
    }
    return best;
}

const game::GameColor* Autopilot::ColourAt(float z) const {
    const float truckZ = truck.transform().position().z + kTruckFront;
    const game::GameColor* colour = truck.gameColor;
    float gateZ = truckZ;
    for (const game::ColorChanger* gate : level.colorChangers) {
        if (!gate->gameObject().activeInHierarchy()) continue;
        const float z0 = gate->transform().position().z;
        if (z0 > gateZ && z0 < z) {
            gateZ = z0;
            colour = gate->gameColor;
        }
    }
    return colour;
}

void Autopilot::GatherAhead() {
    ahead.clear();
    const engine::Vec3 at = truck.transform().position();
    const float forward = std::max(truck.rb->velocity().z, 1.0f);
    const double now = scene.time.fixedTime;
    for (const game::LevelObject* object : level.levelObjects) {
        if (!object->gameObject().activeInHierarchy()) continue;
        const engine::Vec3 p = object->transform().position();
        const float dz = p.z - at.z;
        if (dz < -kTruckBack - object->halfSize.z || dz > kLookAhead) continue;
        const float reach = object->halfSize.x + kTruckHalfWidth;
        if (const auto* box = dynamic_cast<const game::Box*>(object)) {
            if (box->state != game::Box::State::Idle) continue;
            const float value = (box->gameColor == ColourAt(p.z) ? 1.0f : -4.0f) * BoxNearness(dz);
            ahead.push_back({p.x - reach - 0.05f, p.x + reach + 0.05f, value, false});
        } else if (dynamic_cast<const game::Wall*>(object)) {
            const float clear = reach + 0.25f;
            ahead.push_back({p.x - clear, p.x + clear, ObstacleWeight(dz), true});
        } else if (const auto* saw = dynamic_cast<const game::Saw*>(object)) {
            // Where the saw will be while the truck passes it: each place counts.
            const float arrival = std::max(dz - kTruckFront, 0.0f) / forward;
            const float clear = reach + 0.3f;
            for (float t = arrival - 0.35f; t <= arrival + 0.35f + 1e-3f; t += 0.175f) {
                const float sawX = saw->state == game::Saw::State::Strafing
                                       ? game::Saw::kStrafeAmplitude *
                                             std::sin(static_cast<float>(now) + std::max(t, 0.0f) + saw->TimeOffset())
                                       : p.x;
                ahead.push_back({sawX - clear, sawX + clear, ObstacleWeight(dz), true});
            }
        }
    }
}

}  // namespace bench
