/*
 * Builds the windowed game step by step and then runs it one frame at a time, counting heap calls
 * as it goes. Open hands back an object only once every step has worked and a first frame has run;
 * on a failure the parts already made are released in reverse order of their declaration.
 */
#include "report/WindowedGame.h"

#include "engine/render/ProgramBinaryCache.h"
#include "engine/ui/UiRenderer.h"
#include "game/ui/ShownCharacters.h"
#include "report/AllocationCounter.h"

namespace bench {

std::unique_ptr<WindowedGame> WindowedGame::Open(const std::string& assetsFolder, const std::string& dataFolder,
                                                 std::uint64_t seed, std::string* error) {
    std::unique_ptr<WindowedGame> w(new WindowedGame());
    w->window_ = engine::Window::Open({}, error);
    if (!w->window_) return nullptr;
    w->fonts = engine::FontSet::LoadDefault(assetsFolder, error);
    if (!w->fonts) return nullptr;
    engine::ProgramBinaryCache programs = engine::ProgramBinaryCache::InDataFolder(dataFolder);
    w->renderer_ = engine::Renderer::Create(*w->fonts, game::ShownCharacters(), &programs, error);
    if (!w->renderer_) return nullptr;
    NoteDriverCode();
    w->audio = std::make_unique<engine::AudioDevice>();
    w->game = HeadlessGame::Make(assetsFolder, seed, error, false);
    if (!w->game) return nullptr;
    engine::Scene& scene = w->game->scene();
    // The scene is captured by reference, which holds because the game that owns it stays in this
    // object while frames are rendered.
    w->renderer_->AddOverlayPass([&scene](engine::Painter2D& painter) { engine::UiRenderer::Draw(scene, painter); });
    // The first frame, as the window loop's: the display's size is known before start-up runs.
    w->Frame(HeadlessGame::kFrame, false);
    return w;
}

WindowedGame::HeapCalls WindowedGame::Frame(float seconds, bool piloted, bool drawn) {
    engine::Scene& s = game->scene();
    // Both counters only run upwards, so differences give the frame's share. With readings of 100,
    // 104, 110 and 125, the bot's 6 drop out and 4 + 15 = 19 remain.
    const std::uint64_t start = AllocationsSoFar(), driverStart = DriverAllocationsSoFar();
    s.input.BeginFrame();
    pump.Poll(s, *window_);
    const std::uint64_t beforeBot = AllocationsSoFar();
    if (piloted) game->BotInput();
    const std::uint64_t afterBot = AllocationsSoFar();
    game->RunFrame(seconds);
    // An undrawn frame still takes events and advances the game, so skipping the picture does not
    // skip play.
    if (drawn) {
        renderer_->Render(s);
        window_->Swap();
    }
    // The bot is game code, never the driver's.
    return {(beforeBot - start) + (AllocationsSoFar() - afterBot), DriverAllocationsSoFar() - driverStart};
}

}  // namespace bench
