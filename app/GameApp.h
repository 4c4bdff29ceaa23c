// The game as the program runs it: the assets and the one scene, built from the authored files
// the command line names (or those of the assets folder beside the program). The headless loop
// and the window loop both drive the scene this makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/core/Scene.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"

namespace app {

// Exit status of a program whose authored scene data does not load.
inline constexpr int kExitBadAuthoredData = 3;

class GameApp {
public:
    GameApp() = default;
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;
    // Empties the managers' class-wide slots, so a game built after this one (the level
    // checker builds one per level) cannot reach into this scene.
    ~GameApp();

    // Builds the scene and points its preferences at the data folder of the options (made if
    // missing; none keeps them in memory). A data folder that cannot be made is one log line
    // and the game plays with its preferences in memory. Nothing runs until the first frame.
    // Returns the one message of a failed build.
    std::optional<std::string> Build(const LaunchOptions& options, const char* programPath);

    // For crash tests of saving: runs start-up (which loads the saved progress), then saves
    // `count` times (0: until killed), the n-th save with LevelIndex and HighScores both the
    // loaded level index + n, printing "saved <value>" on standard output after each. A torn
    // or mixed file is then visible against the last value printed. Returns the exit status.
    int RunSaveLoop(std::uint64_t count);

    engine::Scene& scene() { return scene_; }
    // Set when a file the command line asked for could not be written (said in one log line);
    // the run then ends with kExitWriteFailed (app/OutputFile.h).
    bool outputFailed = false;
    const game::SceneLinks& links() const { return build.links; }

    // The authored files the options ask for: --scene and --levels, each defaulting to the
    // file of the assets folder found beside the program.
    static game::SceneFiles FilesFor(const LaunchOptions& options, const char* programPath);
    // The platform's asset folder of the running program (beside it in a build, the installed
    // data folder otherwise).
    static std::string AssetsFolder(const char* programPath);

private:
    game::GameAssets assets;  // before the scene: it must outlive it
    engine::Scene scene_;
    game::GameSceneBuild build;
};

}  // namespace app
