/*
 * Turns each pointer action into one xdotool process aimed at the window by its X11 id. Calls
 * return without waiting; the process ids are kept and reaped at destruction.
 */
#include "report/PointerInjector.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/platform/Window.h"
// Last: Xlib's macros (None, Bool, ...) would break the engine headers.
#include <SDL_syswm.h>

extern char** environ;

namespace bench {

PointerInjector::PointerInjector(const engine::Window& window) {
    SDL_SysWMinfo info;
    // SDL requires the caller's version in the struct before the query, which otherwise fails.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window.sdlWindow(), &info) && info.subsystem == SDL_SYSWM_X11)
        windowId = std::to_string(static_cast<unsigned long>(info.info.x11.window));
}

PointerInjector::~PointerInjector() {
    for (pid_t pid : started) waitpid(pid, nullptr, 0);
}

void PointerInjector::Press(int x, int y) {
    Run({"mousemove", "--window", windowId, std::to_string(x), std::to_string(y), "mousedown", "1"});
}

void PointerInjector::MoveTo(int x, int y) {
    Run({"mousemove", "--window", windowId, std::to_string(x), std::to_string(y)});
}

void PointerInjector::Release() { Run({"mouseup", "1"}); }

void PointerInjector::Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must not change until the spawn
    // call returns.
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // A failed spawn leaves no child, so nothing is kept to wait for.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) started.push_back(pid);
}

}  // namespace bench
