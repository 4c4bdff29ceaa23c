// The game's own costs outside the renderer: building the whole authored scene and running its
// start-up (pools filled, first level prepared behind the main menu), a return to the main menu
// (the previous level back to its pools, the next one built), and one frame of a level in play.
// Reads the authored files the build copies beside the program (build/assets).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"

namespace {

const game::SceneFiles& Files() {
    // build/bench/bench_GameScene -> build/assets
    static const game::SceneFiles files = game::SceneFiles::InFolder(
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets").string());
    return files;
}

struct Game {
    game::GameAssets assets;
    engine::Scene scene;
    game::GameSceneBuild build;

    Game() {
        engine::Log::SetConsoleEnabled(false);
        build = game::BuildGameScene(scene, assets, Files());
        if (!build) throw std::runtime_error(build.error);
        scene.Frame(1.0f / 60.0f);  // start-up
    }
    game::GameManager& flow() { return *build.links.gameManager; }
};

void BuildAndStart(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        benchmark::DoNotOptimize(game.build.loader);
    }
}
BENCHMARK(BuildAndStart)->Unit(benchmark::kMillisecond);

void SwitchToMainMenu(benchmark::State& state) {
    Game game;
    for (auto _ : state) game.flow().SwitchToMainMenu();
}
BENCHMARK(SwitchToMainMenu)->Unit(benchmark::kMicrosecond);

void FrameOfPlay(benchmark::State& state) {
    Game game;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 600 == 0) {  // a fresh level every 10 s of play, outside the timing
            state.PauseTiming();
            game.flow().SwitchToMainMenu();
            game.flow().StartGame();
            state.ResumeTiming();
        }
        game.scene.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(FrameOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
