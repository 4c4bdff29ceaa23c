// The game as the program builds it, without a window: the assets, the one scene and its build
// from the authored files of an assets folder, preferences kept in memory, started (the main
// menu is up) and driven by the greedy autopilot in frames of 1/60 s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"
#include "report/Autopilot.h"

namespace bench {

class HeadlessGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Nothing, and `error`, when the authored files do not build. With `start` the first frame
    // (the loader's start-up) runs at once; a window loop leaves it to its own first frame.
    static std::unique_ptr<HeadlessGame> Make(const std::string& assetsFolder, std::uint64_t seed, std::string* error,
                                              bool start = true);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One frame as the headless program runs it, with the autopilot's input.
    void Frame();
    // Frames until `done()` holds; false when `maxFrames` pass first.
    template <class Done>
    bool FramesUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    engine::Scene& scene() { return scene_; }
    const game::SceneLinks& links() const { return build.links; }
    Autopilot& pilot() { return *pilot_; }

private:
    HeadlessGame() = default;

    game::GameAssets assets;  // before the scene: it must outlive it
    engine::Scene scene_;
    game::GameSceneBuild build;
    std::unique_ptr<Autopilot> pilot_;
};


}  // namespace bench
