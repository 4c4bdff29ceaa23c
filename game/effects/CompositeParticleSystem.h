// A group of particle systems whose emission rates are driven together by one multiplier.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class CompositeParticleSystem final : public engine::Component {
public:
    std::vector<engine::ParticleSystem*> systems;
    // One entry per system, at the same index; empty until Initialize.
    std::vector<engine::ParticleSystem::Emission*> emissionModules;

    // Takes hold of every system's emission settings.
    void Initialize();
    // Sets the rate-over-time multiplier of every held emission (>= 0); nothing before Initialize.
    void SetEmission(float value);
};

}  // namespace game
