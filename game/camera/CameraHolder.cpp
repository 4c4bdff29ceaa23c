/*
 * Moves the camera rig once per physics step as the state asks: following the target, gliding
 * after a zone, or holding still. The target must be set before a moving state or
 * SetToInitialExcess uses it. The shakes only fire animator triggers and leave the state alone.
 */
#include "game/camera/CameraHolder.h"

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

CameraHolder* CameraHolder::instance = nullptr;

void CameraHolder::PhysicsStep() {
    switch (state) {
        case State::FollowMultiplierZone: FollowMultiplierZones(); break;
        case State::FollowTarget: FollowTarget(); break;
        case State::None:
        case State::Stand: break;
    }
}

void CameraHolder::SetToInitialExcess() {
    transform().SetPosition(target->position() + excess);
    transform().SetLocalEulerAngles(startAngles);
}

// Height and distance snap to the target; only the sideways position is smoothed. The start
// pose adds excess.z while this subtracts it, as authored.
void CameraHolder::FollowTarget() {
    const engine::Vec3 p = transform().position();
    const engine::Vec3 t = target->position();
    const float k = smoothCamera ? smoothKoef : rigidKoef;
    // Each step closes the share k of the sideways gap: from 0 toward 2 with k = 0.25, x becomes
    // 0.5, then 0.875.
    transform().SetPosition({p.x + (t.x - p.x) * k, t.y + excess.y, t.z - excess.z});
}

void CameraHolder::FollowMultiplierZones() {
    const engine::Vec3 p = transform().position();
    const float tz = target->position().z;
    const float d = tz - p.z;
    // With a distance of 10 and a factor of 0.9 the rig ends the step 9 behind. The last step may
    // end nearer than mZoneExcess.z, since the limit is tested only before moving.
    if (d > mZoneExcess.z) transform().SetPosition({p.x, p.y, tz - d * zoneFollowSmoothKoef});
}

void CameraHolder::SmallShake() {
    engine::Log::Info("<color=yellow>Small Shake</color>");
    animator->SetTrigger("SmallShake");
}

void CameraHolder::BigShake() {
    engine::Log::Info("<color=yellow>Big Shake</color>");
    animator->SetTrigger("BigShake");
}

}  // namespace game
