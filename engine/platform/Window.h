// The program's one window with its OpenGL context: resizable, high-DPI aware, OpenGL 3.3 core
// (shaders kept to the GLES 3.0 subset), multisampled where the driver offers it, vertical sync
// off (frames are paced by FramePacer instead). Owns SDL's video subsystem for its lifetime.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace engine {

class Window {
public:
    struct Options {
        std::string title = "Hue Hauler";
        int width = 540;   // logical points; the drawable may hold more pixels on a dense screen
        int height = 960;
        bool hidden = false;  // tests and benchmarks draw without showing a window
    };

    // Nothing, and `error` in one line, when there is no display (X11 or Wayland; SDL's
    // offscreen fallback does not count) or no usable GL context.
    static std::unique_ptr<Window> Open(const Options& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the GL drawable in pixels (what the renderer fills).
    glm::ivec2 drawableSize() const;
    // Size of the window in logical points (what mouse events report).
    glm::ivec2 windowSize() const;
    void Swap();

    SDL_Window* sdlWindow() const { return window; }

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
};

}  // namespace engine
