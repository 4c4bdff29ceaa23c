// The figures measured in a window (Xvfb under make bench): from a child run of this program
// that plays every prebuilt level index with colour symbols off and on (WindowPlay.h), the draw
// calls of the busiest frame each way, the heap calls of steady window frames, the peak
// resident memory in play and how far it lies above a bare SDL2 + GL window's; in this
// process, the frames between a drag injected as a real X event and the first presented frame
// in which the truck has moved sideways.
#pragma once

#include "report/BenchSetup.h"
#include "report/Report.h"

namespace bench {

void MeasureWindowPlay(const BenchSetup& setup, Report& report);
void MeasureInputLatency(const BenchSetup& setup, Report& report);

}  // namespace bench
