// huehauler: parses the command line, picks the window or the headless backend and runs the
// frame loop until the game quits.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Version.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace {

int RunHeadless(const app::LaunchOptions& options, const char* programPath) {
    app::GameApp game;
    if (auto error = game.Build(options, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", error->c_str());
        return app::kExitBadAuthoredData;
    }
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

}  // namespace

int main(int argc, char** argv) {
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
    if (options.seed) engine::Random::Global().Seed(*options.seed);
    if (options.headless) return RunHeadless(options, argv[0]);
    std::fprintf(stderr, "huehauler: no display available; run with --headless to play without a window\n");
    return 1;
}
