#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

using namespace engine;
using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, DeadlinesKeepAGridAndRestartAfterAHitch) {
    const Clock::time_point t0 = Clock::time_point{} + 100s;
    const auto period = std::chrono::duration_cast<Clock::duration>(16667us);
    EXPECT_EQ(FramePacer::NextDeadline({}, t0, period), t0 + period) << "the first frame starts the grid";
    // A frame that finished early or a little late keeps the grid, so oversleeping does not drift.
    EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + 5ms, period), t0 + period);
    EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + 20ms, period), t0 + period);
    // Far behind: no burst of catch-up frames, a fresh grid from now.
    EXPECT_EQ(FramePacer::NextDeadline(t0, t0 + 500ms, period), t0 + 500ms + period);
}
