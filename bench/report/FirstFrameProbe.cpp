// Preloaded into a program by the report (LD_PRELOAD) to time its start-up: the first buffer
// swap, once it has returned, writes the monotonic clock in seconds to the file named by
// HUEHAULER_FIRST_FRAME_FILE and ends the program there, so the figure stops at the first
// presented frame and leaves the program's tear-down out. The game and the bare baseline go
// through the same probe.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(window);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char* path = std::getenv("HUEHAULER_FIRST_FRAME_FILE")) {
        if (std::FILE* file = std::fopen(path, "w")) {
            std::fprintf(file, "%.9f\n", static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec));
            std::fclose(file);
        }
    }
    _exit(0);
}
