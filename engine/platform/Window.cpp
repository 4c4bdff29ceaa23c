#include "engine/platform/Window.h"

#include <cstdlib>
#include <string>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/render/Gl.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

void RequestContext(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

// SDL falls back to drawing offscreen when no display answers; a player would see nothing, so
// only a real display counts: X11 or Wayland as the environment names them, unless
// SDL_VIDEODRIVER picks a driver on purpose.
bool InitVideo(std::string* error) {
    if (std::getenv("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        if (error) *error = fmt::format("no display available ({})", SDL_GetError());
        return false;
    }
    std::string why = "DISPLAY and WAYLAND_DISPLAY are unset";
    for (const auto& [driver, variable] : {std::pair{"x11", "DISPLAY"}, std::pair{"wayland", "WAYLAND_DISPLAY"}}) {
        if (!std::getenv(variable)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        // A display server under load (a virtual one shared by parallel tests) may turn away a
        // connection now and then: a few tries before giving up.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
            why = SDL_GetError();
            SDL_Delay(100);
        }
    }
    if (error) *error = fmt::format("no display available ({})", why);
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
    // The program handles SIGINT/SIGTERM itself (QuitSignal); touches must not double as mice.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#if defined(__SANITIZE_ADDRESS__)
    // The display connection and the GL driver keep allocations to the end of the process, in
    // frames no suppression can name; a sanitizer build checks leaks in its headless runs.
    __lsan_disable();
#endif
    if (!InitVideo(error)) return nullptr;
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Smooth edges matter on a phone-sized picture: ask for 4x multisampling, then do without.
    for (const int samples : {4, 0}) {
        RequestContext(samples);
        w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
        if (w->window) w->context = SDL_GL_CreateContext(w->window);
        if (w->context) break;
        if (w->window) SDL_DestroyWindow(w->window);
        w->window = nullptr;
    }
    if (!w->context) {
        if (error) *error = fmt::format("cannot open an OpenGL 3.3 window ({})", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    std::string missing;
    if (!LoadGlFunctions(SDL_GL_GetProcAddress, &missing)) {
        if (error) *error = fmt::format("cannot open an OpenGL 3.3 window (the driver has no {})", missing);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    if (samples > 0) glEnable(GL_MULTISAMPLE);
    return w;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

void Window::Swap() { SDL_GL_SwapWindow(window); }

}  // namespace engine
