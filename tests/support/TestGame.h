// The headless game for tests: the real authored scene from the repository's assets folder,
// built exactly as the program builds it (real physics included), a temporary data folder of
// its own, and helpers to drive it like a player and to advance time.
//
//   TestGame game;                         // built and started: the main menu is up
//   game.gameManager().StartGame();
//   game.Frames(2);                        // the level runs
//   game.Press(270, 800); game.Drag(300, 800); game.Frames(10); game.Release();
//
//   TestGame::Options o; o.start = false;  // to change the loader before start-up runs
//   TestGame later(o);
//   later.loader().loadPreferences = false;
//   later.Start();
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"

namespace game {
class GameManager;
class GameSettings;
class Loader;
class SaveLoadManager;
}  // namespace game

namespace testing_support {

// A fresh empty folder under the system's temporary folder, removed with its owner.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class TestGame {
public:
    struct Options {
        std::string sceneFile;   // empty: scene.toml of the source assets folder
        std::string levelsFile;  // empty: levels.toml of the source assets folder
        std::string dataFolder;  // empty: a fresh temporary folder, removed with the game
        std::uint64_t seed = 1;  // of the one random source
        bool start = true;       // run the first frame, and so the start-up sequence, at once
    };

    // Length of one frame, seconds of real time.
    static constexpr float kFrame = 1.0f / 60.0f;

    TestGame();
    explicit TestGame(Options options);
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // Runs the first frame (the loader's start-up) if it has not run yet.
    void Start();
    // Frames of kFrame real seconds each; game time advances by kFrame x time scale.
    void Frames(int count = 1);
    // Whole frames covering `seconds` of real time.
    void Seconds(float seconds);
    // Fixed physics steps run directly, without frames.
    void Steps(int count);
    // Frames until game time has advanced by `seconds` (fails the test if time stands still).
    void GameSeconds(float seconds);

    // The finger or primary button, in window pixels (origin top-left); takes effect at the
    // next frame, like a platform event.
    void Press(float x, float y);
    void Drag(float x, float y);
    void Release();

    // An instance taken from a named pool, as the game takes them; fails if none or not a T.
    template <class T>
    T& TakeFromPool(std::string_view poolName) {
        T* component = scene_.pool.Take<T>(poolName);
        if (!component) throw std::runtime_error("no " + std::string(poolName) + " instance with that component");
        return *component;
    }

    engine::Scene& scene() { return scene_; }
    game::GameAssets& assets() { return assets_; }
    const game::SceneLinks& links() const { return build.links; }
    game::Loader& loader();
    game::GameManager& gameManager();
    game::GameSettings& settings();
    game::SaveLoadManager& saveLoadManager();

    const std::string& dataFolder() const { return dataFolder_; }
    // Every log line since the game was made, start-up included.
    engine::LogCapture& log() { return log_; }
    // Every vibration pattern asked for (lengths in milliseconds), in order.
    const std::vector<std::vector<int>>& vibrations() const { return haptics.calls; }

private:
    struct RecordingHaptics final : engine::Haptics {
        void Vibrate(std::span<const int> pattern) override { calls.emplace_back(pattern.begin(), pattern.end()); }
        std::vector<std::vector<int>> calls;
    };

    engine::LogCapture log_;
    RecordingHaptics haptics;
    // Made before anything that can throw, and removed after the scene is gone (its last save
    // included), so no run leaves a folder behind.
    std::optional<TemporaryFolder> ownedDataFolder;
    std::string dataFolder_;
    bool started = false;
    game::GameAssets assets_;  // before the scene: it must outlive it
    engine::Scene scene_;
    game::GameSceneBuild build;
};

// Writes `text` as the preferences file of a data folder (made if missing).
void WritePreferencesFile(const std::string& dataFolder, std::string_view text);
// A fresh empty folder under the system's temporary folder.
std::string MakeTemporaryFolder();
void RemoveFolder(const std::string& folder);

}  // namespace testing_support
