// Runs another program to its end, as the report's process figures need: the time just
// before it was started, its exit status, its CPU time and its peak resident memory. Its output
// goes to a temporary file, kept for the message of a failure; the program's CPU time can also
// be read each time its output reaches another so many lines of one kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double startedAt = 0;     // monotonic seconds, just before the program was started
    int exitStatus = -1;      // -1: ended by a signal
    double peakRssMiB = 0;    // the program's own high-water mark, read while it runs
    double cpuSeconds = 0;    // user and system time of the program, from its end
    std::vector<double> cpuAtMarks;  // CPU seconds when each mark of the LineMarks was reached
    std::string outputTail;   // the last lines it printed (stdout and stderr)
};

// Lines of output that begin with `prefix`: each time `every` more have been printed, the
// program's CPU time so far is read (to the kernel's tick, 10 ms).
struct LineMarks {
    std::string prefix;
    int every = 1;
};

// `environment` adds or replaces variables ("NAME=value"). Nothing, and `error`, when the
// program cannot be started.
std::optional<ChildRun> RunChild(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment, std::string* error,
                                 const LineMarks* marks = nullptr);

}  // namespace bench
