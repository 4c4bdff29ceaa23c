// The windowed frame loop: a window with its renderer, and each frame in this order: poll the
// platform's events into scene.input, run the scene's frame for the real time that passed,
// render the 3D scene and then the UI (canvases and the overlay pass), swap, and sleep until the
// next frame is due at scene.display.targetFrameRate. Window close, SIGTERM and --quit-after
// (real time) quit through scene.Quit(). A --screenshot run steps fixed 1/60 s frames instead,
// plays its --press and --drag gestures, saves the frame at --after and quits.
#pragma once

#include <memory>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace app {

class WindowLoop {
public:
    // Nothing, and `error` in one line, when there is no display, no GL 3.3 context or no font.
    // The shaders' compiled programs are kept in `dataFolder` ("" keeps none) for the next launch.
    static std::unique_ptr<WindowLoop> Open(const LaunchOptions& options, const std::string& assetFolder,
                                            const std::string& dataFolder, std::string* error);
    ~WindowLoop();

    engine::Renderer& renderer() { return *renderer_; }

    // Runs `scene` until it quits; the exit status of the program.
    int Run(engine::Scene& scene);

private:
    explicit WindowLoop(const LaunchOptions& options) : options(options) {}

    LaunchOptions options;
    std::unique_ptr<engine::Window> window;  // first in, last out: the context outlives the renderer
    std::unique_ptr<engine::FontSet> fonts;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::SdlHaptics haptics;
    engine::EventPump pump;
    engine::FramePacer pacer;
};

}  // namespace app
