// Parses the command line against one table of options; `--help` prints that table.
#pragma once

#include <optional>
#include <string>

#include "app/LaunchOptions.h"

namespace app {

struct ParseResult {
    LaunchOptions options;
    std::optional<std::string> error;  // one line naming the offending option
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string HelpText();

}  // namespace app
