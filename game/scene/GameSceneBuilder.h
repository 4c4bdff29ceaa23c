// Makes the one game scene from the authored files: the assets (meshes, materials, game
// colours, clips) into GameAssets, then every subsystem's objects and pool templates through
// its builder, then the Loader with its references. Nothing runs yet: the loader's Begin, at the
// first frame, is the start-up sequence.
//
// Every authored value is validated while it is read; the first problem (a missing key, a wrong
// type, an impossible value) stops the build with one message naming the file, the key and
// what was expected. The program exits with status 3 on it.
//
// GameAssets must outlive the scene (declare it before the scene), as the scene's renderers,
// bodies and sources point into it; the build must not (declare it after the scene), as its
// physics world leaves the scene when destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneContext.h"

namespace engine {
class PhysicsWorld;
}

namespace game {

class Loader;

struct SceneFiles {
    std::string sceneFile;   // the authored scene tuning (scene.toml)
    std::string levelsFile;  // the authored zone sequences (levels.toml)

    // The two files of an assets folder.
    static SceneFiles InFolder(const std::string& assetsFolder);
};

struct GameSceneBuild {
    GameSceneBuild();
    GameSceneBuild(GameSceneBuild&&) noexcept;
    GameSceneBuild& operator=(GameSceneBuild&&) noexcept;
    ~GameSceneBuild();

    Loader* loader = nullptr;  // set when the build succeeded
    std::string error;         // the one message otherwise
    SceneLinks links;          // what the builders made, for the program and the tests
    std::unique_ptr<engine::PhysicsWorld> physics;  // the scene's simulation

    explicit operator bool() const { return loader != nullptr; }
};

GameSceneBuild BuildGameScene(engine::Scene& scene, GameAssets& assets, const SceneFiles& files);

}  // namespace game
