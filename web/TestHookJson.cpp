/*
 * Turns live game objects into JSON text by reading them, without changing any game state. One
 * entry point builds a snapshot piece by piece from the scene and the linked objects, writing null
 * for what is not linked. The other walks a slash-separated path down the object tree and reports
 * the rectangle it ends at. Enum values go out as words through the NameOf overloads, so a reader
 * of the JSON does not depend on their numeric values.
 */
#include "web/TestHookJson.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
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
    // Reached only by a value that matches no case, such as an integer cast to the enum; the JSON
    // stays well formed.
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

// The descendant of `root` named `name`, nearest level first; nullptr when none.
engine::GameObject* FindBelow(const engine::GameObject& root, std::string_view name) {
    // Breadth-first search: `level` holds transforms whose children are still to be compared, so
    // `root` itself can never match.
    std::vector<const engine::Transform*> level{&root.transform()};
    while (!level.empty()) {
        std::vector<const engine::Transform*> below;
        for (const engine::Transform* t : level)
            for (const engine::Transform* child : t->children()) {
                // Among equal names at the same depth, the first one in child order wins.
                if (child->gameObject().name() == name) return &child->gameObject();
                below.push_back(child);
            }
        level = std::move(below);
    }
    return nullptr;
}

}  // namespace

std::string GameStateJson(const engine::Scene& scene, const game::SceneLinks& links) {
    // Doubled braces are fmt's escape for literal ones. The outer object stays open here: each
    // later piece starts with a comma, and the final return closes it.
    std::string json = fmt::format(R"({{"frame":{},"pointerHeld":{},"display":{{"width":{},"height":{}}})",
                                   scene.time.frameCount, scene.input.pointer.held, scene.display.width,
                                   scene.display.height);
    if (const game::GameManager* manager = links.gameManager) {
        json += fmt::format(
            R"(,"state":"{}","stage":"{}","paused":{},"levelIndex":{},"scores":{},"highScores":{})",
            NameOf(manager->state), NameOf(manager->gameplayStage), manager->paused(), manager->levelIndex,
            manager->scores, manager->highScores);
    } else {
        json +=
            R"(,"state":null,"stage":null,"paused":null,"levelIndex":null,"scores":null,"highScores":null)";
    }
    if (const game::Player* player = links.player) {
        const engine::Vec3 at = player->transform().position();
        json += fmt::format(R"(,"player":"{}","truck":{{"x":{},"y":{},"z":{}}})", NameOf(player->state), at.x, at.y,
                            at.z);
    } else {
        json += R"(,"player":null,"truck":null)";
    }
    // These four values come from three objects, so a single missing one turns the whole group
    // into null.
    if (links.soundManager && links.gameSettings && links.cameraHolder) {
        json += fmt::format(R"(,"settings":{{"sounds":{},"music":{},"vibration":{},"smoothCamera":{}}})",
                            links.soundManager->soundsEnabled, links.soundManager->musicEnabled,
                            links.gameSettings->vibrationAllowed, links.cameraHolder->smoothCamera);
    } else {
        json += R"(,"settings":null)";
    }
    return json + "}";
}

std::string ElementJson(const engine::Scene& scene, std::string_view path, float pixelDensity) {
    std::size_t slash = path.find('/');
    engine::GameObject* object = scene.Find(path.substr(0, slash));
    // For "Vibration/Switch" the first slash is at 9: "Vibration" is looked up in the scene, ten
    // characters are dropped, and "Switch" is searched below it. With no slash left, substr takes
    // the whole rest. A step that finds nothing ends the loop with a null object.
    while (object && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        object = FindBelow(*object, path.substr(0, slash));
    }
    const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return "null";
    const engine::Rect r = rect->PixelRect();
    // A zero or negative density counts as 1, which avoids dividing by zero. At density 2, a
    // buffer x of 540 becomes 270.
    const float d = pixelDensity > 0 ? pixelDensity : 1;
    // `object` cannot be null here, since `rect` was obtained from it.
    return fmt::format(R"({{"x":{},"y":{},"width":{},"height":{},"active":{}}})", r.x / d, r.y / d, r.width / d,
                       r.height / d, object->activeInHierarchy());
}

}  // namespace web
