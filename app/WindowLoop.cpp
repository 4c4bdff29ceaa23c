#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/QuitSignal.h"
#include "engine/render/Png.h"
#include "engine/ui/UiRenderer.h"

namespace app {

std::unique_ptr<WindowLoop> WindowLoop::Open(const LaunchOptions& options, const std::string& assetFolder,
                                             std::string* error) {
    std::unique_ptr<WindowLoop> loop(new WindowLoop(options));
    loop->window = engine::Window::Open({}, error);
    if (!loop->window) return nullptr;
    loop->fonts = engine::FontSet::LoadDefault(assetFolder, error);
    if (!loop->fonts) return nullptr;
    loop->renderer_ = engine::Renderer::Create(*loop->fonts, error);
    if (!loop->renderer_) return nullptr;
    return loop;
}

WindowLoop::~WindowLoop() { renderer_.reset(); }

int WindowLoop::Run(engine::Scene& scene) {
    using Clock = std::chrono::steady_clock;
    engine::QuitSignal::Install();
    scene.SetHaptics(&haptics);
    renderer_->AddOverlayPass([&scene](engine::Painter2D& painter) { engine::UiRenderer::Draw(scene, painter); });

    Clock::time_point last = Clock::now();
    double realTime = 0;
    float frameTime = 1.0f / 60.0f;  // the first frame pretends to follow a normal one
    while (!scene.quitting()) {
        scene.input.BeginFrame();
        pump.Poll(scene, *window);
        if (scene.input.quitRequested || engine::QuitSignal::Requested()) {
            scene.Quit();
            break;
        }
        scene.Frame(frameTime);
        renderer_->Render(scene);
        const bool lastFrame = options.quitAfter && realTime + frameTime >= *options.quitAfter;
        if (lastFrame && !options.screenshot.empty()) {
            const engine::Texture shot = renderer_->ReadPixels(scene.display.width, scene.display.height);
            if (auto failed = engine::Png::Write(shot, options.screenshot)) engine::Log::Error(*failed);
        }
        window->Swap();
        if (lastFrame) scene.Quit();
        pacer.Wait(scene.display.targetFrameRate);

        const Clock::time_point now = Clock::now();
        frameTime = std::chrono::duration<float>(now - last).count();
        last = now;
        realTime += frameTime;
    }
    scene.SetHaptics(nullptr);
    return 0;
}

}  // namespace app
