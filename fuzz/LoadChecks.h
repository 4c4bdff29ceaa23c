// What the fuzz targets feed their inputs to, and what the regression test replays the saved
// inputs through: the real readers of the preferences file and of the two authored files. Each
// check returns a broken promise as one message, or nothing; a crash, a hang or a sanitizer
// report is a fault as well.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/TextFile.h"
#include "game/scene/GameAssets.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/Loader.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/SaveLoadManager.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/UI.h"

namespace load_checks {

inline bool SameValue(const engine::Preferences::Value& a, const engine::Preferences::Value& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x && y) return (std::isnan(*x) && std::isnan(*y)) || (*x == *y && std::signbit(*x) == std::signbit(*y));
    return a == b;
}

// `bytes` as the text of a preferences file. A text it refuses is fine; one it accepts must
// come back unchanged through its own save and load.
inline std::optional<std::string> ReadPreferencesText(std::string_view bytes) {
    engine::Preferences first;
    if (first.Parse(bytes, "prefs.toml")) return std::nullopt;
    const std::string saved = first.Serialize();
    engine::Preferences second;
    if (auto error = second.Parse(saved, "prefs.toml")) return "the saved text does not load: " + *error + "\n" + saved;
    bool same = first.values().size() == second.values().size();
    for (const auto& [key, value] : first.values()) {
        const auto other = second.values().find(key);
        same = same && other != second.values().end() && SameValue(value, other->second);
    }
    if (!same) return "a save and a load changed the values:\n" + saved;
    return std::nullopt;
}

enum class AuthoredFile : std::uint8_t { Scene = 0, Levels = 1 };

// `bytes` as the text of one authored file, the other one the real file of `assetsFolder`;
// written into `scratchFolder` and built as the program builds the scene, then started (the
// loader makes the pools and lays the first level). A file that does not load must give one
// line naming a file (a value of one file may be judged against the other).
inline std::optional<std::string> LoadAuthoredFile(AuthoredFile which, std::string_view bytes,
                                                   const std::string& assetsFolder, const std::string& scratchFolder) {
    game::SceneFiles files = game::SceneFiles::InFolder(assetsFolder);
    std::string& fuzzed = which == AuthoredFile::Scene ? files.sceneFile : files.levelsFile;
    fuzzed = scratchFolder + (which == AuthoredFile::Scene ? "/scene.toml" : "/levels.toml");
    std::ofstream(fuzzed, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    std::optional<std::string> broken;
    {
        game::GameAssets assets;
        engine::Scene scene;
        game::GameSceneBuild build = game::BuildGameScene(scene, assets, files);
        if (build) {
            scene.input.BeginFrame();
            scene.Frame(1.0f / 60.0f);
        } else if (build.error.rfind(files.sceneFile + ": ", 0) != 0 && build.error.rfind(files.levelsFile + ": ", 0) != 0) {
            broken = "the message does not begin with a file: " + build.error;
        } else if (engine::TextFile::OneLine(build.error) != build.error) {
            broken = "the message is not one printable line: " + build.error;
        }
    }
    game::Loader::ClearManagersLinks();
    return broken;
}

}  // namespace load_checks
