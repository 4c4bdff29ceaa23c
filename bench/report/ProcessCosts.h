// The figures measured on separate processes: start-up to the first presented frame of the
// program against the bare SDL2 + GL baseline (both timed by the first-frame probe, runs taken
// in turn), the game seconds the program's --simulate plays per second of wall time with the
// greedy bot, the peak resident memory of --simulate over three levels and of a 30-second
// window run, and the stripped size of the program.
#pragma once

#include "report/BenchSetup.h"
#include "report/Report.h"

namespace bench {

void MeasureStartup(const BenchSetup& setup, Report& report);
void MeasureSimSpeed(const BenchSetup& setup, Report& report);
void MeasureHeadlessMemory(const BenchSetup& setup, Report& report);
void MeasureWindowMemory(const BenchSetup& setup, Report& report);
void MeasureBinarySize(const BenchSetup& setup, Report& report);

}  // namespace bench
