#include "report/WindowedGame.h"

#include "engine/ui/UiRenderer.h"

namespace bench {

std::unique_ptr<WindowedGame> WindowedGame::Open(const std::string& assetsFolder, std::uint64_t seed,
                                                 std::string* error) {
    std::unique_ptr<WindowedGame> w(new WindowedGame());
    w->window_ = engine::Window::Open({}, error);
    if (!w->window_) return nullptr;
    w->fonts = engine::FontSet::LoadDefault(assetsFolder, error);
    if (!w->fonts) return nullptr;
    w->renderer_ = engine::Renderer::Create(*w->fonts, error);
    if (!w->renderer_) return nullptr;
    w->game = HeadlessGame::Make(assetsFolder, seed, error, false);
    if (!w->game) return nullptr;
    engine::Scene& scene = w->game->scene();
    w->renderer_->AddOverlayPass([&scene](engine::Painter2D& painter) { engine::UiRenderer::Draw(scene, painter); });
    // The first frame, as the window loop's: the display's size is known before start-up runs.
    w->Frame(HeadlessGame::kFrame, false);
    return w;
}

void WindowedGame::Frame(float seconds, bool piloted) {
    engine::Scene& s = game->scene();
    s.input.BeginFrame();
    pump.Poll(s, *window_);
    if (piloted) game->pilot().Drive();
    s.Frame(seconds);
    renderer_->Render(s);
    window_->Swap();
}

}  // namespace bench
