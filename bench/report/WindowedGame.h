// The game in a window, put together as the program's window loop does it: the window and its
// GL context, the fonts and the renderer first, the sound device, then the game (built and
// started, its clips made for that device), and each
// frame: platform events into the input, the scene's frame, the 3D scene and the UI drawn, the
// buffers swapped. The bot's input is added only when asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "report/HeadlessGame.h"

namespace bench {

class WindowedGame {
public:
    // Nothing, and `error`, without a display, a GL 3.3 context, a font or the authored files.
    // The shader programs are kept in, and made from, `dataFolder` as the program does ("" none).
    static std::unique_ptr<WindowedGame> Open(const std::string& assetsFolder, const std::string& dataFolder,
                                              std::uint64_t seed, std::string* error);
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    // Events, the bot (when `piloted`), the frame of `seconds`, render and swap (unless not
    // `drawn`). Returns the heap calls of the frame itself: everything but the bot's input.
    struct HeapCalls {
        std::uint64_t all = 0, driver = 0;  // driver: of all, those the GL driver made
    };
    HeapCalls Frame(float seconds, bool piloted, bool drawn = true);

    engine::Scene& scene() { return game->scene(); }
    HeadlessGame& headless() { return *game; }
    engine::Window& window() { return *window_; }
    engine::Renderer& renderer() { return *renderer_; }

private:
    WindowedGame() = default;

    std::unique_ptr<engine::Window> window_;  // first in, last out: the context outlives the rest
    std::unique_ptr<engine::FontSet> fonts;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::EventPump pump;
    std::unique_ptr<engine::AudioDevice> audio;  // before the scene, whose sources play through it
    std::unique_ptr<HeadlessGame> game;  // last in, first out: the scene goes before the renderer
};

}  // namespace bench
