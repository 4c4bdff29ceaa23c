#include "engine/platform/AppPaths.h"

#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <fmt/format.h>

namespace engine {
namespace fs = std::filesystem;

std::string AppPaths::ExecutableFolder() {
    std::error_code error;
    // The link names the program itself even when it was started through PATH or a symlink.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) return self.parent_path().string();
    if (char* base = SDL_GetBasePath()) {
        std::string folder = fs::path(base).lexically_normal().string();
        SDL_free(base);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    return {};
}

std::string AppPaths::AssetFolderFor(const std::string& exeFolder) {
    if (exeFolder.empty()) return {};
    std::error_code error;
    const fs::path exe(exeFolder);
    for (const fs::path& candidate : {exe / "assets", exe / ".." / "share" / "huehauler"})
        if (fs::is_directory(candidate, error)) return candidate.lexically_normal().string();
    return {};
}

std::string AppPaths::AssetFolder() { return AssetFolderFor(ExecutableFolder()); }

std::optional<std::string> AppPaths::DataFolder(const std::string& overrideFolder, std::string* error) {
    std::string folder = overrideFolder;
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath("", "huehauler");
        if (!pref) {
            if (error) *error = fmt::format("no folder for saved data: {}", SDL_GetError());
            return std::nullopt;
        }
        folder = pref;
        SDL_free(pref);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // The error of making it is the cause to name: asking afterwards whether it is a folder
    // would replace it by "not found" when a parent could not be made.
    std::error_code made;
    fs::create_directories(folder, made);
    std::error_code looked;
    if (!fs::is_directory(folder, looked)) {
        if (error)
            *error = fmt::format("cannot use '{}' as the data folder: {}", folder,
                                 made ? made.message() : std::string("it is not a folder"));
        return std::nullopt;
    }
    return folder;
}

}  // namespace engine
