// Runs another program to its end, as the report's process figures need: the time just
// before it was started, its exit status and its peak resident memory. Its output goes to
// a temporary file, kept for the message of a failure.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    double startedAt = 0;     // monotonic seconds, just before the program was started
    int exitStatus = -1;      // -1: ended by a signal
    double peakRssMiB = 0;    // the program's own high-water mark, read while it runs
    std::string outputTail;   // the last lines it printed (stdout and stderr)
};

// `environment` adds or replaces variables ("NAME=value"). Nothing, and `error`, when the
// program cannot be started.
std::optional<ChildRun> RunChild(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment, std::string* error);

}  // namespace bench
