/*
 * Wait keeps one deadline between calls and sleeps until it, asking NextDeadline for each new one.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::Clock::time_point FramePacer::NextDeadline(Clock::time_point previous, Clock::time_point now,
                                                       Clock::duration period) {
    const Clock::time_point next = previous + period;
    // A zero time point means no frame came before. With a 10 ms period and previous at 100, now
    // at 115 still gives 110, while now at 121 restarts at 131.
    if (previous == Clock::time_point{} || next + period < now) return now + period;
    return next;
}

void FramePacer::Wait(int framesPerSecond) {
    if (framesPerSecond <= 0) {
        deadline = {};
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    deadline = NextDeadline(deadline, Clock::now(), period);
    std::this_thread::sleep_until(deadline);
}

}  // namespace engine
