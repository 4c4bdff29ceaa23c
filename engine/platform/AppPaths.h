// The program's folders: the app data folder (saved progress, screenshots) and the asset folder.
// Assets are found from the executable's own place, never from the current folder: beside it in
// a build tree (`<exe dir>/assets`), or `<exe dir>/../share/huehauler` once installed.
#pragma once

#include <optional>
#include <string>

namespace engine {

class AppPaths {
public:
    // The folder holding the running executable (empty when it cannot be told).
    static std::string ExecutableFolder();
    // The first of `<exeFolder>/assets` and `<exeFolder>/../share/huehauler` that exists, for
    // the running executable's folder; empty when neither exists.
    static std::string AssetFolder();
    static std::string AssetFolderFor(const std::string& exeFolder);
    // `overrideFolder` (from --data-dir) when given, else the platform's per-user folder for the
    // program; created when missing. Nothing, and `error` filled, when it cannot be created.
    static std::optional<std::string> DataFolder(const std::string& overrideFolder, std::string* error);
};

}  // namespace engine
