#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "game/flow/GameManager.h"
#include "game/flow/Loader.h"
#include "game/flow/SaveLoadManager.h"

namespace app {

GameApp::~GameApp() { game::Loader::ClearManagersLinks(); }

std::string GameApp::AssetsFolder(const char* programPath) {
    std::string folder = engine::AppPaths::AssetFolder();
    // Where the platform cannot name the running executable, the path it was started by will do.
    if (folder.empty() && programPath)
        folder = engine::AppPaths::AssetFolderFor(std::filesystem::path(programPath).parent_path().string());
    return folder.empty() ? std::string("assets") : folder;
}

game::SceneFiles GameApp::FilesFor(const LaunchOptions& options, const char* programPath) {
    game::SceneFiles files;
    if (options.sceneFile.empty() || options.levelsFile.empty()) files = game::SceneFiles::InFolder(AssetsFolder(programPath));
    if (!options.sceneFile.empty()) files.sceneFile = options.sceneFile;
    if (!options.levelsFile.empty()) files.levelsFile = options.levelsFile;
    return files;
}

std::optional<std::string> GameApp::Build(const LaunchOptions& options, const char* programPath) {
    // A --data-dir that does not exist yet is made, so the first save has somewhere to go;
    // without one the store stays in memory (headless runs, tools). One that cannot be made
    // must not cost the player the game: it plays, and says so.
    if (!options.dataDir.empty()) {
        std::string error;
        if (const std::optional<std::string> folder = engine::AppPaths::DataFolder(options.dataDir, &error))
            scene_.preferences.SetFolder(*folder);
        else
            engine::Log::Errorf("{}; progress will not be saved.", error);
    }
    build = game::BuildGameScene(scene_, assets, FilesFor(options, programPath));
    if (!build) return build.error;
    return std::nullopt;
}

int GameApp::RunSaveLoop(std::uint64_t count) {
    scene_.input.BeginFrame();
    scene_.Frame(1.0f / 60.0f);  // start-up: the loader loads the saved progress
    game::GameManager& flow = *game::GameManager::instance;
    game::SaveLoadManager& saver = *game::SaveLoadManager::instance;
    const int loaded = flow.levelIndex;
    for (std::uint64_t n = 1; count == 0 || n <= count; ++n) {
        // Wraps only after 2^31 saves, far beyond any test.
        const int value = static_cast<int>(static_cast<unsigned>(loaded) + static_cast<unsigned>(n));
        flow.levelIndex = value;
        flow.highScores = value;
        saver.Save();
        // Printed only once the save returned, so a killed run's file holds this value or the next.
        std::printf("saved %d\n", value);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace app
