// What the subsystem builders share while the scene is made: the scene, the assets, the two
// authored files, and the links each builder fills for the others (the loader's references).
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "game/level/Level.h"
#include "game/scene/ConfigReader.h"
#include "game/scene/GameAssets.h"

namespace engine {
class Camera;
}

namespace game {

class GameManager;
class GameSettings;
class EffectManager;
class SoundManager;
class SaveLoadManager;
class SettingsScreen;
class UI;
class CameraHolder;
class Cam;
class Player;
class Level;
class LevelBuildPattern;
class Loader;
struct GameColor;

// Filled by the builders in their order; a later builder may read what an earlier one made.
struct SceneLinks {
    Loader* loader = nullptr;
    GameManager* gameManager = nullptr;
    GameSettings* gameSettings = nullptr;
    EffectManager* effectManager = nullptr;
    SoundManager* soundManager = nullptr;
    SaveLoadManager* saveLoadManager = nullptr;
    SettingsScreen* settingsScreen = nullptr;
    UI* ui = nullptr;
    CameraHolder* cameraHolder = nullptr;
    Cam* cam = nullptr;
    Player* player = nullptr;
    Level* level = nullptr;
    engine::Camera* mainCamera = nullptr;
    std::vector<GameColor*> gameColors;  // in authored order
    // From levels.toml, made before the level: the game flow's prebuilt patterns in level
    // order, and what the level links (its test and randomized patterns, the kind in use).
    std::vector<LevelBuildPattern*> buildPatterns;
    LevelBuildPattern* testBuildPattern = nullptr;
    LevelBuildPattern* randomizedPattern = nullptr;
    Level::UsedBuildPattern usedPatternType = Level::UsedBuildPattern::PreBuiltPatterns;
};

struct GameSceneContext {
    engine::Scene& scene;
    GameAssets& assets;
    ConfigReader& config;  // scene.toml
    ConfigReader& levels;  // levels.toml
    SceneLinks links;
};

}  // namespace game
