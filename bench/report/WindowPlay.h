// The report's window figures come from one run of its own program in a child process
// (`huehauler-bench --play-in-window FILE`), so the memory peak is that of the game alone: the
// game in a window, as the window loop puts it together, plays every prebuilt level index once
// with colour symbols off and once with them on, driven by the greedy bot at 1/60 s a frame.
// The child writes what it saw to FILE; the parent reads it back beside the child's memory peak.
#pragma once

#include <optional>
#include <string>

#include "report/BenchSetup.h"

namespace bench {

// What the child saw, each with the level and moment of its peak.
struct WindowPlayFigures {
    int drawCallsPeak = 0;          // colour symbols off
    std::string drawCallsPeakAt;
    int drawCallsPeakSymbols = 0;   // colour symbols on
    std::string drawCallsPeakSymbolsAt;
    double allocsPerFrame = 0;      // the program's heap calls per steady frame, driving and in flight
                                    // (the GL driver's own are in the detail)
    std::string allocsDetail;
    std::string memoryPeakAt;       // where the child's resident memory last rose
    int levelsPlayed = 0;
};

// The child's side: plays, writes FILE; the exit status of the program.
int PlayInWindow(const BenchSetup& setup, const std::string& file);

// The parent's side of one file: nothing, and `error`, when it does not read.
std::optional<WindowPlayFigures> ReadWindowPlay(const std::string& file, std::string* error);

}  // namespace bench
