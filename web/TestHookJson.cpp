#include "web/GameStateJson.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameSceneContext.h"
#include "game/truck/Player.h"

namespace web {
namespace {

const char* NameOf(game::GameManager::ApplicationState state) {
    using S = game::GameManager::ApplicationState;
    switch (state) {
        case S::None: return "None";
        case S::Menu: return "Menu";
        case S::Animation: return "Animation";
        case S::Gameplay: return "Gameplay";
        case S::Victory: return "Victory";
        case S::Defeat: return "Defeat";
    }
    return "?";
}

const char* NameOf(game::GameManager::GameplayStage stage) {
    using S = game::GameManager::GameplayStage;
    switch (stage) {
        case S::GoingAlongRoad: return "GoingAlongRoad";
        case S::TappingAtSpeedArrows: return "TappingAtSpeedArrows";
        case S::FlyingBoxes: return "FlyingBoxes";
    }
    return "?";
}

const char* NameOf(game::Player::State state) {
    using S = game::Player::State;
    switch (state) {
        case S::Moving: return "Moving";
        case S::FinalAcceleration: return "FinalAcceleration";
        case S::Done: return "Done";
        case S::Stand: return "Stand";
    }
    return "?";
}

}  // namespace

std::string GameStateJson(const engine::Scene& scene, const game::SceneLinks& links) {
    std::string json = fmt::format(R"({{"frame":{},"pointerHeld":{},"display":{{"width":{},"height":{}}})",
                                   scene.time.frameCount, scene.input.pointer.held, scene.display.width,
                                   scene.display.height);
    if (const game::GameManager* manager = links.gameManager) {
        json += fmt::format(R"(,"state":"{}","stage":"{}","levelIndex":{},"scores":{},"highScores":{})",
                            NameOf(manager->state), NameOf(manager->gameplayStage), manager->levelIndex,
                            manager->scores, manager->highScores);
    } else {
        json += R"(,"state":null,"stage":null,"levelIndex":null,"scores":null,"highScores":null)";
    }
    if (const game::Player* player = links.player) {
        const engine::Vec3 at = player->transform().position();
        json += fmt::format(R"(,"player":"{}","truck":{{"x":{},"y":{},"z":{}}})", NameOf(player->state), at.x, at.y,
                            at.z);
    } else {
        json += R"(,"player":null,"truck":null)";
    }
    return json + "}";
}

}  // namespace web
