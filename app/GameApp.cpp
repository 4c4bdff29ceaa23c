#include "app/GameApp.h"

#include <filesystem>

#include "engine/platform/AppPaths.h"

namespace app {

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
    // without one the store stays in memory (headless runs, tools).
    if (!options.dataDir.empty()) {
        std::string error;
        const std::optional<std::string> folder = engine::AppPaths::DataFolder(options.dataDir, &error);
        if (!folder) return error;
        scene_.preferences.SetFolder(*folder);
    }
    build = game::BuildGameScene(scene_, assets, FilesFor(options, programPath));
    if (!build) return build.error;
    return std::nullopt;
}

}  // namespace app
