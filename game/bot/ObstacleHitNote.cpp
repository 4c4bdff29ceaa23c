#include "game/bot/ObstacleHitNote.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

void ObstacleHitNote::OnPhysicalContact(const engine::Collision& collision) {
    if (!collision.collider) return;
    const std::string& tag = collision.collider->tag;
    // The scene counts a step once it is over; this one is still running.
    if (tag == "Wall" || tag == "Saw") lastHitStep = scene().time.fixedStepCount + 1;
}

}  // namespace game
