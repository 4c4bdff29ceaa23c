// The baseline of the start-up and window memory figures: what any SDL2 + OpenGL + OpenAL
// program pays to show its first frame with its sound on. It opens a window of the game's size
// with the context the game asks for (GL 3.3 core, 24-bit depth, 4x multisampling where the
// driver has it: under a software driver that alone is a good part of the time) and the default
// sound device with a mixing context, as the game does, clears the window, presents one frame
// and exits. Given a number of frames it presents that many: long enough for the window memory
// figures to read its peak.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <initializer_list>

#include <AL/alc.h>
#include <SDL.h>

namespace {

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
constexpr unsigned kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "huehauler-bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (const int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        std::fprintf(stderr, "huehauler-bare-window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    // No device is no failure: the game runs silent then, and so does its baseline.
    ALCdevice* sound = alcOpenDevice(nullptr);
    ALCcontext* mixing = sound ? alcCreateContext(sound, nullptr) : nullptr;
    if (mixing) alcMakeContextCurrent(mixing);
    auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        clearColor(0.2f, 0.4f, 0.8f, 1);
        clear(kColorBufferBit);
        SDL_GL_SwapWindow(window);
        if (frames > 1) SDL_Delay(8);
    }
    alcMakeContextCurrent(nullptr);
    if (mixing) alcDestroyContext(mixing);
    if (sound) alcCloseDevice(sound);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
