// The cost of one UI pass over a screen-sized tree: layout resolved from the canvas down and
// every element drawn into a painter that does nothing, and one press hit-tested from the top.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Painter2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

class NullPainter final : public Painter2D {
public:
    void FillRect(const Rect&, Color, float) override { ++calls; }
    void DrawImage(const Rect&, const Texture*, Color, const Rect&) override { ++calls; }
    void DrawText(const Rect&, std::string_view, float, Color, TextAlign, bool) override { ++calls; }
    Vec2 MeasureText(std::string_view, float, float) const override { return {0, 0}; }
    long calls = 0;
};

// `rows` rows of a panel holding a button with a label and an icon: four elements a row.
void BuildScreen(Scene& scene, int rows) {
    UiBuilder ui(scene);
    GameObject& root = ui.Canvas("Canvas").gameObject();
    for (int i = 0; i < rows; ++i) {
        const float top = static_cast<float>(i) / static_cast<float>(rows);
        Image& row = ui.Panel(root, "Row" + std::to_string(i), Anchors::Span({0, top}, {1, top + 1.0f / rows}),
                              {0, 0, 0, 0.5f}, 12);
        Button& button = ui.Button(row.gameObject(), "Button", Anchors::At({0.8f, 0.5f}, {300, 80}), Color::White(), 20);
        ui.Label(button.gameObject(), "Text", Anchors::Fill(), "PRESS", 40, Color::Black());
        ui.Panel(row.gameObject(), "Icon", Anchors::At({0.1f, 0.5f}, {64, 64}), Color::White());
    }
}

void BM_UiDraw(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, static_cast<int>(state.range(0)));
    scene.Frame(1.0f / 60);
    NullPainter painter;
    for (auto _ : state) UiRenderer::Draw(scene, painter);
    benchmark::DoNotOptimize(painter.calls);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_UiDraw)->Arg(10)->Arg(50);

void BM_UiRaycast(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, static_cast<int>(state.range(0)));
    scene.Frame(1.0f / 60);
    // Near the top-left corner: the walk goes through every row from the last to the first.
    const Vec2 point{2, 2};
    for (auto _ : state) benchmark::DoNotOptimize(UiInput::Raycast(scene, point));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_UiRaycast)->Arg(10)->Arg(50);

}  // namespace

BENCHMARK_MAIN();
