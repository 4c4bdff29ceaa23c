#include "game/level/Saw.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace game {

void Saw::Initialize() {
    timeOffset = static_cast<float>(engine::Random::Global().Range(0, 6));
    state = State::Strafing;
}

void Saw::PhysicsStep() {
    if (state == State::Strafing) {
        // The game time of the step being run, so the slide does not depend on the frame rate.
        const double t = scene().time.fixedTime;
        const float x = kStrafeAmplitude * std::sin(static_cast<float>(t) + timeOffset);
        const float z = transform().position().z;
        transform().SetPosition({x, 0, z});
        // The saw is never turned, so the road's centre lies at the slide undone in its own
        // frame: the rail is put there without a trip through the world's coordinates.
        if (rail) rail->SetLocalPosition({-x, rail->localPosition().y, 0});
    }
    if (blade) {
        // Kept as an angle, so the blade's rotation is never read back into angles.
        bladeAngle = engine::NormalizeAngle(bladeAngle - kBladeStepDegrees);
        blade->SetLocalRotation(engine::AngleAxis(bladeAngle, engine::kForward));
    }
}

}  // namespace game
