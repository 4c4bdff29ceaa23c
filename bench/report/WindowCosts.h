// The figures measured in a window of this process (Xvfb under make bench): the draw calls of
// the busiest frame of a level played to its end, and the frames between a drag injected as a
// real X event and the first presented frame in which the truck has moved sideways.
#pragma once

#include "report/BenchSetup.h"
#include "report/Report.h"

namespace bench {

void MeasureDrawCalls(const BenchSetup& setup, Report& report);
void MeasureInputLatency(const BenchSetup& setup, Report& report);

}  // namespace bench
