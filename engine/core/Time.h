// Game time of one scene. All values in seconds.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double time = 0;              // game time: sum of scaled frame times
    double fixedTime = 0;         // game time of the last fixed step taken
    double unscaledTime = 0;      // sum of unscaled frame times
    float deltaTime = 0;          // this frame's scaled time
    float unscaledDeltaTime = 0;  // this frame's real (or simulated) time
    float fixedDeltaTime = 0.02f; // length of one physics step, in game time
    float timeScale = 1;          // 0 pauses game time, physics, waits and tweens
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames (a hitch, a breakpoint) count as this
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    // During a fixed step: the steps this frame still takes, this one included (1 in its last
    // step). Lets a component share out what happened over the whole frame among its steps.
    std::uint32_t fixedStepsLeftInFrame = 0;
};

}  // namespace engine
