#include "report/HeadlessGame.h"

#include "engine/core/Random.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Loader.h"
#include "game/flow/SaveLoadManager.h"
#include "game/ui/UI.h"

namespace bench {

std::unique_ptr<HeadlessGame> HeadlessGame::Make(const std::string& assetsFolder, std::uint64_t seed,
                                                 std::string* error, bool start) {
    std::unique_ptr<HeadlessGame> game(new HeadlessGame());
    engine::Random::Global().Seed(seed);
    game->build = game::BuildGameScene(game->scene_, game->assets, game::SceneFiles::InFolder(assetsFolder));
    if (!game->build) {
        *error = game->build.error;
        return nullptr;
    }
    game->pilot_ = std::make_unique<Autopilot>(game->scene_, game->build.links);
    if (start) game->scene_.Frame(kFrame);  // start-up: the main menu with the first level behind it
    return game;
}

HeadlessGame::~HeadlessGame() { game::Loader::ClearManagersLinks(); }

void HeadlessGame::Frame() {
    scene_.input.BeginFrame();
    pilot_->Drive();
    scene_.Frame(kFrame);
}

}  // namespace bench
