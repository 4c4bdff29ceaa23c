// Project-wide physics tuning, read from authored data by the app.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PhysicsSettings {
    float fixedStep = 0.02f;            // seconds of game time per physics step, > 0
    Vec3 gravity{0, -9.81f, 0};         // world units per second squared
    int solverIterations = 10;          // contact solver passes per step, >= 1
};

}  // namespace engine
