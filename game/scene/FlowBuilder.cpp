/*
 * Makes the managers object with its settings early in the scene build and the loader at its end,
 * passing results on through context.links. BuildFlowManagers creates the components and publishes
 * pointers to them, leaving the game flow's own references unset because the truck and the level
 * do not exist yet. BuildLoader fills those in, gives the loader its own set, and pairs every
 * registered pool template with an authored size.
 */
#include "game/scene/FlowBuilder.h"

#include <fmt/format.h>

#include "game/accessibility/ColorSymbolMarks.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Loader.h"
#include "game/flow/SaveLoadManager.h"
#include "game/flow/VelmoraAnalytics.h"

namespace game {
namespace {

constexpr int kMaxPoolSize = 100000;

// Falls back to Normal for an unknown name, but records the failure so the build still stops. The
// ok() test keeps a problem already recorded, such as one from reading this key, from being
// reported again as a bad name.
Loader::StartType ReadStartType(ConfigReader& config, std::string_view path) {
    const std::string name = config.String(path);
    if (name == "Normal") return Loader::StartType::Normal;
    if (name == "DoNothing") return Loader::StartType::DoNothing;
    if (name == "StartGameplay") return Loader::StartType::StartGameplay;
    if (config.ok()) config.Fail(path, fmt::format("\"Normal\", \"DoNothing\" or \"StartGameplay\", found \"{}\"", name));
    return Loader::StartType::Normal;
}

}  // namespace

void BuildFlowManagers(GameSceneContext& context) {
    ConfigReader& config = context.config;
    engine::GameObject& managers = context.scene.CreateObject("Managers");

    GameSettings& settings = managers.AddComponent<GameSettings>();
    settings.vibrationAllowed = config.Bool("settings.vibrationAllowed");
    // Sensitivity and taking time must be above zero; an authored 0 is out of range.
    settings.inputSensitivity = config.Float("settings.inputSensitivity", 0.01f, 100);
    settings.boxTakingTime = config.Float("settings.boxTakingTime", 0.001f, 10);
    settings.godMode = config.Bool("settings.godMode");
    settings.fastGamePlay = config.Bool("settings.fastGamePlay");
    managers.AddComponent<ColorSymbolMarks>();  // shows the setting's symbols

    SaveLoadManager& saveLoad = managers.AddComponent<SaveLoadManager>();
    saveLoad.clearForNewVersion = config.Bool("settings.clearForNewVersion");
    saveLoad.showDebugInfo = config.Bool("settings.showDebugInfo");

    GameManager& flow = managers.AddComponent<GameManager>();
    managers.AddComponent<VelmoraAnalytics>();

    context.links.gameManager = &flow;
    context.links.gameSettings = &settings;
    context.links.saveLoadManager = &saveLoad;
}

Loader& BuildLoader(GameSceneContext& context) {
    ConfigReader& config = context.config;
    engine::GameObject& object = context.scene.CreateObject("Loader");
    Loader& loader = object.AddComponent<Loader>();
    loader.startType = ReadStartType(config, "loader.startType");
    loader.loadPreferences = config.Bool("loader.loadPreferences");

    // BuildFlowManagers must have run, as gameManager is dereferenced here. The pointers are
    // copied as they stand, so a link filled after this call does not reach the flow or the
    // loader.
    const SceneLinks& links = context.links;
    GameManager& flow = *links.gameManager;
    flow.player = links.player;
    flow.level = links.level;
    flow.buildPatterns = links.buildPatterns;
    flow.allGameColors = links.gameColors;

    loader.gameManager = links.gameManager;
    loader._gameSettings = links.gameSettings;
    loader._effectManager = links.effectManager;
    loader.soundManager = links.soundManager;
    loader.saveLoadManager = links.saveLoadManager;
    loader.objectPool = &context.scene.pool;
    loader.settingsScreen = links.settingsScreen;
    loader.ui = links.ui;
    loader._camHolder = links.cameraHolder;
    loader._cam = links.cam;

    // Only templates registered by now get a size, so a builder that registers one must run
    // earlier. A size of 0 is within range.
    engine::ObjectPool& pool = context.scene.pool;
    for (const std::string& name : pool.Names())
        loader.poolSizes.push_back({name, config.Int(fmt::format("pools.{}", name), 0, kMaxPoolSize)});
    if (const toml::table* sizes = config.Table("pools")) {
        for (const auto& [key, value] : *sizes) {
            if (!pool.HasPool(key.str()))
                config.Fail(fmt::format("pools.{}", key.str()), "the name of a pool template");
        }
    }

    context.links.loader = &loader;
    return loader;
}

}  // namespace game
