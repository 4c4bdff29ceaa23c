/*
 * RotateTick adds a fixed step without looking at elapsed time, so how often it is called sets the
 * turning speed.
 */
#include "game/effects/FogSprite.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void FogSprite::RotateTick() {
    engine::Vec3 euler = transform().localEulerAngles();
    euler.z += rotSpeed;
    transform().SetLocalEulerAngles(euler);
}

void FogSprite::OnActivated() { rotSpeed = engine::Random::Global().Range(-0.5f, 0.5f); }

}  // namespace game
