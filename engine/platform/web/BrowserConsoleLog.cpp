/*
 * Takes over the engine's console output while it lives, handing each log line to JavaScript, and
 * gives it back when destroyed.
 */
#include "engine/platform/web/BrowserConsoleLog.h"

#include <emscripten/emscripten.h>

// The length is passed along because a string_view need not end in a null character.
EM_JS(void, huehauler_console_write, (int level, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (level >= 3) console.error(line);
    else if (level == 2) console.warn(line);
    else console.log(line);
});

namespace engine {

BrowserConsoleLog::BrowserConsoleLog() {
    Log::SetConsoleEnabled(false);
    Log::AddSink(this);
}

BrowserConsoleLog::~BrowserConsoleLog() {
    Log::RemoveSink(this);
    Log::SetConsoleEnabled(true);
}

void BrowserConsoleLog::Write(LogLevel level, std::string_view line) {
    huehauler_console_write(static_cast<int>(level), line.data(), static_cast<int>(line.size()));
}

}  // namespace engine
