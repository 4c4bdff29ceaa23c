// Files the program writes because the command line asked for them (--record, --screenshot, the
// files of --balance --out). Each may be a new path or an existing regular file, which is then
// replaced; anything else at that path (a device, a FIFO, a socket, a folder, a symlink) is
// refused, so no request can feed a device or replace a node or a link with a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Exit status of a run that could not write a file the command line asked for.
inline constexpr int kExitWriteFailed = 4;

// Why `option` may not write `file`, as one line naming both, or nothing when it may.
std::optional<std::string> RefuseOutputFile(std::string_view option, const std::string& file);
// Checks `file` again (it may have changed since the run began), then writes `content` to it
// atomically. One line naming the option and the file on failure, or nothing.
std::optional<std::string> WriteOutputFile(std::string_view option, const std::string& file, std::string_view content);

}  // namespace app
