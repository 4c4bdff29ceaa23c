// Holds the loop to a target frame rate by sleeping until each frame's deadline (never a busy
// wait; vertical sync is off). Deadlines follow a steady grid of 1/rate seconds so small sleep
// overshoots do not add up; after a long hitch the grid restarts from now instead of rushing
// frames to catch up.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until the next frame is due at `framesPerSecond` (<= 0: does not wait).
    void Wait(int framesPerSecond);

    // The deadline after `previous` for a frame of `period`, seen at `now`: the next grid point,
    // or now + period when the loop has fallen more than a frame behind.
    static Clock::time_point NextDeadline(Clock::time_point previous, Clock::time_point now, Clock::duration period);

private:
    Clock::time_point deadline{};
};

}  // namespace engine
