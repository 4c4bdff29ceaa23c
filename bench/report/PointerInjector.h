// Real pointer events for a window of this process, injected at the X server with xdotool
// (window pixels, origin top-left). Each call starts xdotool and returns at once, so the events
// reach the window while the frames go on, as a finger's would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {
class Window;
}

namespace bench {

class PointerInjector {
public:
    explicit PointerInjector(const engine::Window& window);
    // Waits for every xdotool it started.
    ~PointerInjector();
    PointerInjector(const PointerInjector&) = delete;
    PointerInjector& operator=(const PointerInjector&) = delete;

    // False when the window is not an X11 window.
    bool usable() const { return !windowId.empty(); }
    void Press(int x, int y);
    void MoveTo(int x, int y);
    void Release();

private:
    void Run(std::vector<std::string> arguments);

    std::string windowId;
    std::vector<pid_t> started;
};

}  // namespace bench
