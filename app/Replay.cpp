#include "app/Replay.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/Simulate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/bot/InputRecorder.h"
#include "game/bot/InputRecording.h"
#include "game/bot/ResultWatcher.h"

namespace app {
namespace {

// Why a replay cannot be written to `file`, or nothing: found out before the run, not after it.
std::optional<std::string> RefuseRecordFile(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path path(file);
    if (fs::is_directory(path, ignored)) return fmt::format("--record '{}' is a folder", file);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ignored)) return fmt::format("--record '{}': the folder '{}' does not exist", file, folder.string());
    if (::access(folder.c_str(), W_OK) != 0) return fmt::format("--record '{}': the folder '{}' cannot be written", file, folder.string());
    return std::nullopt;
}

}  // namespace

bool AttachRecorder(const std::string& file, GameApp& game, std::uint64_t seed) {
    if (auto refusal = RefuseRecordFile(file)) {
        std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
        return false;
    }
    engine::GameObject& holder = game.scene().CreateObject("InputRecorder");
    game::InputRecorder& recorder = holder.AddComponent<game::InputRecorder>();
    recorder.Setup(game.links(), seed, [file](const game::InputRecording& recording) {
        if (auto failed = engine::WriteFileAtomically(file, recording.ToText()))
            engine::Log::Errorf("The replay could not be written to '{}': {}", file, *failed);
        else
            engine::Log::Infof("Replay of {} frames written to '{}'.", recording.frames, file);
    });
    return true;
}

bool StartRecording(const LaunchOptions& options, GameApp& game) {
    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::Global().Seed(seed);
    return AttachRecorder(options.record, game, seed);
}

int PlayReplay(const LaunchOptions& options, const char* programPath) {
    if (auto conflict = ConflictingModes(options)) {
        std::fprintf(stderr, "huehauler: %s\n", conflict->c_str());
        return kExitBadRequest;
    }
    std::string error;
    const std::optional<game::InputRecording> recording = game::InputRecording::FromFile(options.replay, &error);
    if (!recording) {
        std::fprintf(stderr, "huehauler: %s\n", error.c_str());
        return kExitBadRequest;
    }

    LaunchOptions inMemory = options;
    inMemory.dataDir.clear();
    GameApp game;
    if (auto failed = game.Build(inMemory, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", failed->c_str());
        return kExitBadAuthoredData;
    }
    // The same order as the recorded run: seeded after the build, progress in place before the
    // first frame.
    engine::Random::Global().Seed(recording->seed);
    recording->start.Apply(game.links());

    engine::Scene& scene = game.scene();
    game::ResultWatcher watcher(scene);
    float frameTime = 1.0f / 60.0f;
    std::size_t next = 0;
    for (std::uint64_t frame = 1; frame <= recording->frames && !scene.quitting(); ++frame) {
        scene.input.BeginFrame();
        recording->PlayFrame(frame, scene, next, frameTime);
        scene.Frame(frameTime);
        if (auto result = watcher.AfterFrame()) {
            const std::string line = ResultJson(*result) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        }
    }
    scene.Quit();
    return 0;
}

}  // namespace app
