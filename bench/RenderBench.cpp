// Frame cost of the renderer in a real window (run it under xvfb-run; without a display it
// skips): an empty frame, and a frame of 400 boxes in 6 colours, the 46 multiplier labels, 200
// particles and a full 2D panel. Reports the draw calls of a frame (the budget is 20) and how
// many empty frames one full frame costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel3D.h"

using namespace engine;

namespace {

// Draws whole frames through one shared Stage and times them, polling and scene update included.
// The benchmarks go ahead only if the Stage has a renderer. FullFrame first times empty frames on
// that shared renderer, then swaps in one of its own for the full scene and swaps back at the end,
// so the overlay stays off the shared one.
constexpr int kDrawCallBudget = 20;

// Each part is made only if the one before it succeeded, so a null renderer stands for a failure
// anywhere in the chain and error holds the reason.
struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<FontSet> fonts;
    std::unique_ptr<FontSet> fullFrameFonts;  // a renderer frees its fonts' files: one set each
    std::unique_ptr<Renderer> renderer;
    EventPump pump;
    std::string error;

    Stage() {
        if (!std::getenv("DISPLAY")) {
            error = "no DISPLAY: run under xvfb-run";
            return;
        }
        window = Window::Open({}, &error);
        if (window) fonts = FontSet::LoadDefault("", &error);
        if (fonts) renderer = Renderer::Create(*fonts, kPrintableAscii, nullptr, &error);
    }
    // The renderer goes first, while the window and the fonts it was created with still exist.
    ~Stage() { renderer.reset(); }

    // One frame, waited for: reading a pixel back makes the driver finish drawing it.
    void Frame(Scene& scene) {
        scene.input.BeginFrame();
        pump.Poll(scene, *window);
        scene.Frame(1.0f / 60);
        renderer->Render(scene);
        benchmark::DoNotOptimize(renderer->ReadPixels(1, 1));
        window->Swap();
    }
};

// Built on the first call and kept until the program exits, so both benchmarks, and repeated runs
// of each, use the same window.
Stage& TheStage() {
    static Stage stage;
    return stage;
}

void AddCamera(Scene& scene) {
    Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    cam.transform().SetPosition({0, 9, -8});
    cam.transform().SetEulerAngles({32, 0, 0});
}

void BuildFullScene(Scene& scene, Renderer& renderer) {
    AddCamera(scene);
    scene.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
    // All boxes share this one mesh and six materials.
    auto box = MeshShapes::BevelledBox({1, 1, 1}, 0.1f);
    std::vector<std::shared_ptr<Material>> colours;
    for (int i = 0; i < 6; ++i) colours.push_back(Material::Create({1, i / 6.0f, 1 - i / 6.0f, 1}));
    for (int i = 0; i < 400; ++i) {
        auto& r = scene.CreateObject("Box").AddComponent<MeshRenderer>(box, colours[static_cast<std::size_t>(i % 6)]);
        // Eight across and 50 rows deep: box 13 stands at x 1.5, z 1.5, and the last row at z
        // 73.5.
        r.transform().SetPosition({static_cast<float>(i % 8) - 3.5f, 0.5f, static_cast<float>(i / 8) * 1.5f});
    }
    scene.CreateObject("Road").AddComponent<MeshRenderer>(MeshShapes::Plane(10, 100), colours[0]).castShadows = false;
    for (int i = 0; i < 46; ++i) {
        GameObject& o = scene.CreateObject("Zone");
        // The labels begin beyond the last row of boxes, from z 80 to 215, and read x1.0 to x10.0.
        o.transform().SetPosition({0, 0.05f, 80.0f + i * 3.0f});
        o.transform().SetEulerAngles({90, 0, 0});
        auto& label = o.AddComponent<TextLabel3D>();
        label.text = fmt::format("x{:.1f}", 1.0 + i * 0.2);
    }
    auto& ps = scene.CreateObject("Sparks").AddComponent<ParticleSystem>();
    ps.main.maxParticles = 200;
    ps.main.startLifetime = 1000;
    ps.emission.bursts = {{0, 200, 1, 0}};
    // The pass keeps a reference to the scene, so this renderer must not draw once the scene is
    // gone. The width is read on each draw and the panel follows the display.
    renderer.AddOverlayPass([&scene](Painter2D& p) {
        const float w = static_cast<float>(scene.display.width);
        p.FillRect({20, 20, w - 40, 120}, {1, 1, 1, 0.8f}, 24);
        p.SetFontWeight(FontWeight::Bold);
        p.DrawText({20, 20, w - 40, 80}, "HUE HAULER", 48, {0.2f, 0.2f, 0.3f, 1}, TextAlign::MiddleCenter, false);
        p.SetFontWeight(FontWeight::Regular);
        for (int row = 0; row < 12; ++row) {
            // Rows are 48 high at a pitch of 56, leaving gaps of 8; the twelfth ends at y 824.
            const float y = 160.0f + row * 56;
            p.FillRect({20, y, w - 40, 48}, {0, 0, 0, 0.35f}, 12);
            p.FillRect({30, y + 8, 32, 32}, {1, 0.8f, 0.2f, 1}, 16);
            p.DrawText({72, y, w - 200, 48}, fmt::format("Setting number {}", row), 24, Color::White(),
                       TextAlign::MiddleLeft, false);
            p.DrawImage({w - 110, y + 8, 80, 32}, nullptr, {0.2f, 0.6f, 1, 1});
        }
    });
}

// Wall-clock average over whole frames, with the pixel readback and the swap included.
double SecondsPerFrame(Stage& stage, Scene& scene, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) stage.Frame(scene);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void EmptyFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.renderer) return state.SkipWithError(stage.error.c_str());
    Scene scene;
    AddCamera(scene);
    for (auto _ : state) stage.Frame(scene);
    // The count belongs to the last frame drawn.
    state.counters["draw_calls"] = stage.renderer->drawCalls();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

void FullFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.renderer) return state.SkipWithError(stage.error.c_str());
    Scene empty;
    AddCamera(empty);
    // One frame ahead of the measurement, so first-use work stays out of the average.
    stage.Frame(empty);
    const double emptySeconds = SecondsPerFrame(stage, empty, 30);

    // A renderer of its own, so the empty frame above has no overlay pass.
    std::string error;
    // Held by the stage rather than locally, so the fonts outlive the renderer made from them
    // below.
    stage.fullFrameFonts = FontSet::LoadDefault("", &error);
    if (!stage.fullFrameFonts) return state.SkipWithError(error.c_str());
    auto renderer = Renderer::Create(*stage.fullFrameFonts, kPrintableAscii, nullptr, &error);
    if (!renderer) return state.SkipWithError(error.c_str());
    // Stage::Frame draws with the stage's renderer, so the new one has to take its place; the
    // shared one waits in the local variable.
    std::swap(renderer, stage.renderer);
    Scene scene;
    BuildFullScene(scene, *stage.renderer);
    stage.Frame(scene);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) stage.Frame(scene);
    // Timed by hand as well, because the ratio needs the figure here: 6 ms a frame against 2 ms
    // empty gives 3.
    const double fullSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    const int drawCalls = stage.renderer->drawCalls();
    state.counters["draw_calls"] = drawCalls;
    state.counters["vs_empty_frame"] = fullSeconds / emptySeconds;
    // Puts the shared renderer back for later runs. The local one is then destroyed on return,
    // after the scene, which was declared later.
    std::swap(renderer, stage.renderer);
    // Exactly 20 draw calls still pass; 21 mark the benchmark as failed.
    if (drawCalls > kDrawCallBudget)
        state.SkipWithError(fmt::format("{} draw calls, over the budget of {}", drawCalls, kDrawCallBudget).c_str());
}
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
