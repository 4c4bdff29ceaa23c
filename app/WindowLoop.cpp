/*
 * Opens the window, fonts and renderer, then drives the scene frame by frame until something quits
 * it. Open builds the parts in order of dependence and gives up at the first failure. Run feeds
 * events and scripted gestures into the input, steps and draws the scene, and then either advances
 * a fixed step for a screenshot or waits and measures real time. The elapsed time steers both the
 * gestures and the planned end.
 */
#include "app/WindowLoop.h"

#include "app/OutputFile.h"
#include "app/PointerScript.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/QuitSignal.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/Png.h"
#include "engine/ui/UiRenderer.h"
#include "game/ui/ShownCharacters.h"

namespace app {

std::unique_ptr<WindowLoop> WindowLoop::Open(const LaunchOptions& options, const std::string& assetFolder,
                                             const std::string& dataFolder, std::string* error) {
    // The constructor is private, which rules out make_unique. An early return below destroys
    // whatever was opened so far.
    std::unique_ptr<WindowLoop> loop(new WindowLoop(options));
    loop->window = engine::Window::Open({}, error);
    if (!loop->window) return nullptr;
    loop->fonts = engine::FontSet::LoadDefault(assetFolder, error);
    if (!loop->fonts) return nullptr;
    engine::ProgramBinaryCache programs = engine::ProgramBinaryCache::InDataFolder(dataFolder);
    loop->renderer_ = engine::Renderer::Create(*loop->fonts, game::ShownCharacters(), &programs, error);
    if (!loop->renderer_) return nullptr;
    return loop;
}

// Members are destroyed in reverse order, which would put haptics, pump and pacer first; the reset
// makes the renderer go before them, while fonts and window still exist.
WindowLoop::~WindowLoop() { renderer_.reset(); }

int WindowLoop::Run(engine::Scene& scene) {
    using Clock = std::chrono::steady_clock;
    engine::QuitSignal::Install();
    scene.SetHaptics(&haptics);
    renderer_->AddOverlayPass([&scene](engine::Painter2D& painter) { engine::UiRenderer::Draw(scene, painter); });

    // A screenshot run steps fixed frames as fast as the machine draws them, so the picture shows
    // the same moment of the game on a fast desktop and under a slow software renderer.
    const bool capturing = !options.screenshot.empty();
    constexpr float kCaptureFrame = 1.0f / 60.0f;
    constexpr double kDefaultCaptureSeconds = 3;
    // For a screenshot the end is its own time if given, else the quit time, else 3 seconds.
    // Without one, no quit time means no planned end.
    const std::optional<double> endAt =
        capturing ? std::optional<double>(options.screenshotAfter.value_or(options.quitAfter.value_or(kDefaultCaptureSeconds)))
                  : options.quitAfter;
    PointerScript script(options.pointerScript);
    int status = 0;

    Clock::time_point last = Clock::now();
    double elapsed = 0;  // seconds of frame time since the start
    float frameTime = 1.0f / 60.0f;  // the first frame pretends to follow a normal one
    while (!scene.quitting()) {
        scene.input.BeginFrame();
        pump.Poll(scene, *window);
        if (scene.input.quitRequested || engine::QuitSignal::Requested()) {
            scene.Quit();
            break;
        }
        // Uses the time before this frame's step, so a gesture set at 0 starts in the first frame.
        script.Apply(scene.input, elapsed);
        scene.Frame(frameTime);
        haptics.Update();
        renderer_->Render(scene);
        // Compares the time at the end of this frame, so the frame that reaches the limit is the
        // last. A limit of 0 still draws one frame.
        const bool lastFrame = endAt && elapsed + frameTime >= *endAt;
        // Read back before the swap: afterwards the back buffer's content is undefined.
        if (lastFrame && capturing) {
            const engine::Texture shot = renderer_->ReadPixels(scene.display.width, scene.display.height);
            const std::vector<std::uint8_t> png = engine::Png::Encode(shot);
            const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
            if (auto failed = png.empty() ? std::optional<std::string>("--screenshot: the frame is empty")
                                          : WriteOutputFile("--screenshot", options.screenshot, bytes)) {
                engine::Log::Error(*failed);
                status = kExitWriteFailed;
            }
        }
        window->Swap();
        // Quitting after the swap lets the last frame reach the screen before the loop condition
        // ends the run.
        if (lastFrame) scene.Quit();
        if (capturing) {
            elapsed += kCaptureFrame;
            frameTime = kCaptureFrame;
            continue;
        }
        pacer.Wait(scene.display.targetFrameRate);

        const Clock::time_point now = Clock::now();
        // Taken after the wait, so the step covers drawing, swap and sleep, and the next frame
        // advances by the full time that passed.
        frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        elapsed += frameTime;
    }
    // The scene was lent a pointer to a member of this loop, so it is taken back in case the scene
    // outlives it.
    scene.SetHaptics(nullptr);
    return status;
}

}  // namespace app
