// Sits on the truck's object and notes when the truck's body last ran into a wall or a saw, so
// an observer can tell the two ways of losing a level apart: a crash, or a box of another
// colour met with an empty tower. It changes nothing in the game.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class ObstacleHitNote final : public engine::Component {
public:
    // Which fixed step (counted from 1, so the scene's step count once it is done) brought the
    // latest contact tagged "Wall" or "Saw"; 0 before any.
    std::uint64_t lastHitStep = 0;

    void OnPhysicalContact(const engine::Collision& collision) override;
};

}  // namespace game
