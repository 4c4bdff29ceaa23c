/*
 * Records the input of a run and plays such a recording back. Recording adds a component to the
 * built scene, whose callback writes the file; playback loads a file, builds a game, restores seed
 * and progress, then steps the scene. Both depend on the random source being seeded after the
 * build and before the first frame, since draws made in between would shift the sequence.
 */
#include "app/Replay.h"

#include <cstdio>


#include "app/GameApp.h"
#include "app/OutputFile.h"
#include "app/Simulate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/bot/InputRecorder.h"
#include "game/bot/InputRecording.h"
#include "game/bot/ResultWatcher.h"

namespace app {

bool AttachRecorder(const std::string& file, GameApp& game, std::uint64_t seed) {
    // Found out before the run, not after it.
    if (auto refusal = RefuseOutputFile("--record", file)) {
        std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
        return false;
    }
    engine::GameObject& holder = game.scene().CreateObject("InputRecorder");
    game::InputRecorder& recorder = holder.AddComponent<game::InputRecorder>();
    // The file name is copied into the callback but the game is held by reference, so the game
    // must outlive the recorder.
    recorder.Setup(game.links(), seed, [file, &game](const game::InputRecording& recording) {
        if (auto failed = WriteOutputFile("--record", file, recording.ToText())) {
            engine::Log::Error(*failed);
            // The callback has no caller to return a failure to; Simulate reads this flag after
            // quitting to pick its exit status.
            game.outputFailed = true;
        } else {
            engine::Log::Infof("Replay of {} frames written to '{}'.", recording.frames, file);
        }
    });
    return true;
}

bool StartRecording(const LaunchOptions& options, GameApp& game) {
    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::Global().Seed(seed);
    // The recorder gets the very seed just used, so a replay can start from the same random state.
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
    // Without a data folder, progress stays in memory; the other options are kept.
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
    // Frames count from 1 with the last included: a recording of 3 frames plays 1, 2 and 3, and
    // one of 0 plays none. A scene that quits ends it sooner.
    for (std::uint64_t frame = 1; frame <= recording->frames && !scene.quitting(); ++frame) {
        scene.input.BeginFrame();
        // Events go in between BeginFrame and Frame, where a bot's or a player's input also
        // enters.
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
