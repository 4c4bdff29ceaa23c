// The engine's log in the browser's developer console, each line through the console method
// of its level (log, warn, error), so the console's own filters and any test watching it for
// errors see the level. While it lives it replaces the engine's standard-error output, which
// emscripten would print all at one level.
#pragma once

#include "engine/core/Log.h"

namespace engine {

class BrowserConsoleLog final : public LogSink {
public:
    BrowserConsoleLog();
    ~BrowserConsoleLog() override;
    BrowserConsoleLog(const BrowserConsoleLog&) = delete;
    BrowserConsoleLog& operator=(const BrowserConsoleLog&) = delete;

    void Write(LogLevel level, std::string_view line) override;
};

}  // namespace engine
