/*
 * Builds the game scene without a window and steps it frame by frame with a bot supplying the
 * input. In a full frame the input frame is opened, the bot acts, the scene advances, and the flow
 * state is then compared with the last one seen to count finished levels.
 */
#include "report/HeadlessGame.h"

#include "engine/core/Random.h"
#include "game/flow/Loader.h"

namespace bench {

using game::GameManager;

std::unique_ptr<HeadlessGame> HeadlessGame::Make(const std::string& assetsFolder, std::uint64_t seed,
                                                 std::string* error, bool start) {
    std::unique_ptr<HeadlessGame> game(new HeadlessGame());
    // Seeded before the scene is built, so draws from the global generator during the build follow
    // the seed too.
    engine::Random::Global().Seed(seed);
    game->build = game::BuildGameScene(game->scene_, game->assets, game::SceneFiles::InFolder(assetsFolder));
    if (!game->build) {
        *error = game->build.error;
        return nullptr;
    }
    game->player = std::make_unique<game::BotPlayer>(game->scene_, game->bot);
    if (start) game->RunFrame();  // start-up: the main menu with the first level behind it
    return game;
}

HeadlessGame::~HeadlessGame() { game::Loader::ClearManagersLinks(); }

void HeadlessGame::Drive() {
    scene_.input.BeginFrame();
    BotInput();
}

void HeadlessGame::BotInput() { player->BeforeFrame(); }

void HeadlessGame::RunFrame(float seconds) {
    scene_.Frame(seconds);
    CountResults();
}

void HeadlessGame::Frame() {
    Drive();
    RunFrame();
}

void HeadlessGame::CountResults() {
    const GameManager& f = flow();
    // Only a change of state counts, so a result screen that stays up for many frames adds one
    // level, not one per frame.
    if (f.state == lastState) return;
    if (lastState == GameManager::ApplicationState::Gameplay) {
        ++levelsFinished_;
        if (f.state == GameManager::ApplicationState::Victory) ++victories_;
    }
    lastState = f.state;
}

bool HeadlessGame::PrepareLevel(int levelIndex, int maxFrames) {
    GameManager& f = flow();
    if (!FramesUntil([&] { return f.state == GameManager::ApplicationState::Menu; }, maxFrames)) return false;
    if (f.levelIndex != levelIndex) {
        f.levelIndex = levelIndex;
        f.SwitchToMainMenu();
    }
    return true;
}

}  // namespace bench
