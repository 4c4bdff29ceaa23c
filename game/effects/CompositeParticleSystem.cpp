/*
 * SetEmission writes straight into the systems through pointers gathered by Initialize, so the
 * systems must outlive them.
 */
#include "game/effects/CompositeParticleSystem.h"

namespace game {

void CompositeParticleSystem::Initialize() {
    // Clearing first keeps a repeated call from listing a system twice.
    emissionModules.clear();
    for (engine::ParticleSystem* system : systems) emissionModules.push_back(&system->emission);
}

void CompositeParticleSystem::SetEmission(float value) {
    for (engine::ParticleSystem::Emission* emission : emissionModules) emission->rateOverTimeMultiplier = value;
}

}  // namespace game
