/*
 * Builds the authored scene inside a test and steps it by hand, one fixed-length frame at a time.
 * The constructor settles the data folder, seed and haptics before building, and throws if the
 * build fails, so the accessors at the end can dereference the build's links. Input calls only
 * change the scene's input state; a test then advances frames to let the game react.
 */
#include "support/TestGame.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Random.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Loader.h"
#include "game/flow/SaveLoadManager.h"
#include "game/ui/UI.h"
#include "support/SourceAssets.h"

namespace testing_support {

std::string MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "huehauler-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the path of the new folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

void RemoveFolder(const std::string& folder) {
    // The error_code overload reports failure without throwing, which matters because a destructor
    // calls this.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TemporaryFolder::TemporaryFolder() : path_(MakeTemporaryFolder()) {}
TemporaryFolder::~TemporaryFolder() { RemoveFolder(path_); }

void WritePreferencesFile(const std::string& dataFolder, std::string_view text) {
    std::filesystem::create_directories(dataFolder);
    std::ofstream out(dataFolder + "/prefs.toml", std::ios::binary | std::ios::trunc);
    out << text;
}

TestGame::TestGame() : TestGame(Options{}) {}

TestGame::TestGame(Options options) {
    const game::SceneFiles defaults = game::SceneFiles::InFolder(SourceAssetsFolder());
    game::SceneFiles files{options.sceneFile.empty() ? defaults.sceneFile : options.sceneFile,
                           options.levelsFile.empty() ? defaults.levelsFile : options.levelsFile};
    // Only a folder made here is removed with the game; one named in the options stays for the
    // caller.
    if (options.dataFolder.empty()) ownedDataFolder.emplace();
    dataFolder_ = ownedDataFolder ? ownedDataFolder->path() : options.dataFolder;

    engine::Random::Global().Seed(options.seed);
    scene_.preferences.SetFolder(dataFolder_);
    scene_.SetHaptics(&haptics);
    build = game::BuildGameScene(scene_, assets_, files);
    if (!build) throw std::runtime_error("the authored scene does not build: " + build.error);
    if (options.start) Start();
}

// The body runs before the members are destroyed, so the links are cleared first.
TestGame::~TestGame() { game::Loader::ClearManagersLinks(); }

void TestGame::Start() {
    if (started) return;
    started = true;
    Frames(1);
}

void TestGame::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        scene_.Frame(kFrame);
        // Edges (press, release) last exactly one frame, as they do on the platform.
        scene_.input.BeginFrame();
    }
}

void TestGame::Seconds(float seconds) {
    // Rounds up to whole frames; the small subtraction makes a quotient of 120.00001 give 120
    // frames, not 121.
    Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f)));
}

void TestGame::Steps(int count) {
    // No BeginFrame here, so press and release edges stay set across these steps.
    for (int i = 0; i < count; ++i) scene_.FixedStep();
}

void TestGame::GameSeconds(float seconds) {
    // Counts scaled time, so a time scale of 0.5 takes about twice the frames.
    const double end = scene_.time.time + seconds - 1e-6;
    while (scene_.time.time < end) {
        // At scale 0 the clock would never reach `end` and the loop would not finish.
        if (scene_.time.timeScale <= 0) throw std::runtime_error("game time stands still (time scale 0)");
        Frames(1);
    }
}

void TestGame::Press(float x, float y) { scene_.input.PressPointer({x, y}); }
void TestGame::Drag(float x, float y) { scene_.input.MovePointer({x, y}); }
void TestGame::Release() { scene_.input.ReleasePointer(); }

game::Loader& TestGame::loader() { return *build.loader; }
game::GameManager& TestGame::gameManager() { return *build.links.gameManager; }
game::GameSettings& TestGame::settings() { return *build.links.gameSettings; }
game::SaveLoadManager& TestGame::saveLoadManager() { return *build.links.saveLoadManager; }

}  // namespace testing_support
