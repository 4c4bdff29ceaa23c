#include "game/scene/GameSceneBuilder.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/TextFile.h"
#include "engine/core/Toml.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/Loader.h"
#include "game/scene/CameraBuilder.h"
#include "game/scene/EnvironmentBuilder.h"
#include "game/scene/FlowBuilder.h"
#include "game/scene/LevelBuilderScene.h"
#include "game/scene/LevelPatternsBuilder.h"
#include "game/scene/ScreensBuilder.h"
#include "game/scene/SettingsScreensBuilder.h"
#include "game/scene/SoundBuilder.h"
#include "game/scene/TruckBuilder.h"

namespace game {
namespace {

// Far above any authored file; a larger one is a mistake that must not exhaust memory.
constexpr std::size_t kMaxAuthoredFileBytes = 4 * 1024 * 1024;

// The parsed file, or the one message of what made it unreadable.
std::optional<toml::table> ParseFile(const std::string& path, std::string& error) {
    const engine::TextFile file = engine::TextFile::Read(path, kMaxAuthoredFileBytes);
    if (file.status != engine::TextFile::Status::Read) {
        error = fmt::format("{}: cannot be read ({})", path, file.error);
        return std::nullopt;
    }
    if (file.text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = fmt::format("{}: cannot be read (it is empty)", path);
        return std::nullopt;
    }
    toml::parse_result result = toml::parse(file.text, path);
    if (result) return std::move(result).table();
    const toml::parse_error& e = result.error();
    // The description may quote the file's bytes, line breaks included.
    error = engine::TextFile::OneLine(fmt::format("{}: line {}, column {}: {}", path, e.source().begin.line,
                                                  e.source().begin.column, e.description()));
    return std::nullopt;
}

}  // namespace

GameSceneBuild::GameSceneBuild() = default;
GameSceneBuild::GameSceneBuild(GameSceneBuild&&) noexcept = default;
GameSceneBuild& GameSceneBuild::operator=(GameSceneBuild&&) noexcept = default;
GameSceneBuild::~GameSceneBuild() = default;

SceneFiles SceneFiles::InFolder(const std::string& assetsFolder) {
    return {assetsFolder + "/scene.toml", assetsFolder + "/levels.toml"};
}

GameSceneBuild BuildGameScene(engine::Scene& scene, GameAssets& assets, const SceneFiles& files) {
    GameSceneBuild build;
    std::optional<toml::table> sceneRoot = ParseFile(files.sceneFile, build.error);
    if (!sceneRoot) return build;
    std::optional<toml::table> levelsRoot = ParseFile(files.levelsFile, build.error);
    if (!levelsRoot) return build;

    // Before any object, so bodies and colliders join it as they start running.
    build.physics = std::make_unique<engine::PhysicsWorld>(scene);

    ConfigReader config(*sceneRoot, files.sceneFile);
    ConfigReader levels(*levelsRoot, files.levelsFile);
    GameSceneContext context{scene, assets, config, levels, {}};

    // Each builder may read what an earlier one linked; the loader comes last because it holds
    // a reference to every manager and the size of every pool template.
    BuildFlowManagers(context);
    BuildLevelPatterns(context);
    BuildEnvironment(context);
    BuildLevel(context);
    BuildTruck(context);
    BuildCamera(context);
    AttachEnvironmentToCamera(context);
    BuildSound(context);
    BuildScreens(context);
    BuildSettingsAndDebugScreens(context);
    Loader& loader = BuildLoader(context);

    for (const ConfigReader* reader : {&config, &levels}) {
        if (!reader->ok()) {
            build.error = engine::TextFile::OneLine(reader->error());  // may quote a key of the file
            return build;
        }
    }
    build.links = context.links;
    build.loader = &loader;
    return build;
}

}  // namespace game
