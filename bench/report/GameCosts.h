// The figures measured inside this process on the real authored game, headless, driven by the
// autopilot: the whole fixed step at the busiest moment and the whole frame while driving, each
// against Bullet stepping the same bodies alone, timed side by side sample by sample; the heap
// allocations per frame while driving and in the flight; and the cost of building one zone at
// level index 1000 against level index 0.
#pragma once

#include "report/BenchSetup.h"
#include "report/Report.h"

namespace bench {

void MeasureFlight(const BenchSetup& setup, Report& report);
void MeasureDriving(const BenchSetup& setup, Report& report);
void MeasureZoneBuilding(const BenchSetup& setup, Report& report);

}  // namespace bench
