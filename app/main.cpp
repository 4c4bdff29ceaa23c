// huehauler: parses the command line, picks the window or the headless backend and runs the
// frame loop until the game quits.
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Balance.h"
#include "app/CheckLevels.h"
#include "app/DemoScene.h"
#include "app/DumpLevel.h"
#include "app/GameApp.h"
#include "app/OutputFile.h"
#include "app/Replay.h"
#include "app/Simulate.h"
#include "app/Version.h"
#include "app/WindowLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/HeapPolicy.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppPaths.h"

namespace {

int RunHeadless(const app::LaunchOptions& options, const char* programPath) {
    // Without --data-dir a headless run keeps its preferences in memory.
    app::GameApp game;
    if (auto error = game.Build(options, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", error->c_str());
        return app::kExitBadAuthoredData;
    }
    if (options.debugSaveLoop) return game.RunSaveLoop(*options.debugSaveLoop);
    engine::Scene& scene = game.scene();
    constexpr float kFrame = 1.0f / 60.0f;
    while (!scene.quitting()) {
        scene.input.BeginFrame();
        scene.Frame(kFrame);
        if (options.quitAfter && scene.time.unscaledTime >= *options.quitAfter) scene.Quit();
        if (!options.quitAfter && scene.time.frameCount >= 60) scene.Quit();
    }
    return 0;
}

// Options that only mean something in a window, asked for without one: refused rather than ignored.
std::optional<std::string> RefuseWithoutWindow(const app::LaunchOptions& options) {
    if (!options.headless) return std::nullopt;
    if (!options.screenshot.empty()) return std::string("--screenshot needs a window; leave out --headless");
    if (options.demo) return std::string("--demo needs a window; leave out --headless");
    return std::nullopt;
}

int RunInWindow(const app::LaunchOptions& options, const char* programPath) {
    if (!options.screenshot.empty())
        if (auto refusal = app::RefuseOutputFile("--screenshot", options.screenshot)) {
            std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
            return app::kExitBadRequest;
        }
    std::string error;
    // A data folder that cannot be made costs the saved progress, never the game.
    const std::optional<std::string> dataFolder = engine::AppPaths::DataFolder(options.dataDir, &error);
    if (!dataFolder) engine::Log::Errorf("{}; progress will not be saved.", error);
    auto window = app::WindowLoop::Open(options, engine::AppPaths::AssetFolder(), dataFolder.value_or(std::string()), &error);
    if (!window) {
        std::fprintf(stderr, "huehauler: %s; run with --headless to play without a window\n", error.c_str());
        return 1;
    }
    // Before the scene, whose sources play through the current device and must go first. With no
    // sound device this is one log line and the game plays on silently.
    engine::AudioDevice audio;
    app::LaunchOptions resolved = options;
    resolved.dataDir = dataFolder.value_or(std::string());
    if (options.demo) {
        engine::Scene scene;
        scene.preferences.SetFolder(resolved.dataDir);
        app::DemoScene::Build(scene, window->renderer());
        return window->Run(scene);
    }
    app::GameApp game;
    if (auto failed = game.Build(resolved, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", failed->c_str());
        return app::kExitBadAuthoredData;
    }
    if (!options.record.empty() && !app::StartRecording(options, game)) return app::kExitBadRequest;
    const int status = window->Run(game.scene());
    return game.outputFailed ? app::kExitWriteFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
    engine::KeepLargeBlocksOffTheHeap();
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.error) {
        std::fprintf(stderr, "huehauler: %s\n", parsed.error->c_str());
        return 2;
    }
    const app::LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("huehauler %s\n", app::kVersion);
        return 0;
    }
    if (auto refusal = RefuseWithoutWindow(options)) {
        std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
        return app::kExitBadRequest;
    }
    // A new level each launch; --seed repeats one.
    engine::Random::Global().Seed(app::ChooseSeed(options));
    if (options.checkLevels) return app::CheckLevels(options, argv[0]);
    if (options.dumpLevel) return app::DumpLevel(options, argv[0]);
    if (options.simulate) return app::Simulate(options, argv[0]);
    if (!options.replay.empty()) return app::PlayReplay(options, argv[0]);
    if (options.balance) return app::Balance(options, argv[0]);
    if (options.headless) return RunHeadless(options, argv[0]);
    return RunInWindow(options, argv[0]);
}
