// The game as the program builds it, without a window: the assets, the one scene and its build
// from the authored files of an assets folder, preferences kept in memory, started (the main
// menu is up) and played by the game's greedy bot through the pointer alone (the menu taps are
// BotPlayer's), in frames of 1/60 s.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/bot/BotPlayer.h"
#include "game/bot/GreedyBot.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"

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

    // One frame as the headless program runs it: the bot's input, then the scene's frame.
    void Frame();
    // The halves of Frame, for a caller that measures the scene's frame alone: Drive begins
    // the frame's input and adds the bot's (BotInput alone, for a loop that polls events first).
    void Drive();
    void BotInput();
    void RunFrame(float seconds = kFrame);
    // Frames until `done()` holds; false when `maxFrames` pass first.
    template <class Done>
    bool FramesUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Frames until the main menu is up, then the level of `levelIndex` built behind it, as a
    // player whose saved progress is at that level would find it. False when no menu came.
    bool PrepareLevel(int levelIndex, int maxFrames);

    engine::Scene& scene() { return scene_; }
    const game::SceneLinks& links() const { return build.links; }
    game::GameManager& flow() { return *build.links.gameManager; }
    // Levels that ended (victory or defeat) since the game was made.
    int levelsFinished() const { return levelsFinished_; }
    int victories() const { return victories_; }

private:
    HeadlessGame() = default;
    void CountResults();

    game::GameAssets assets;  // before the scene: it must outlive it
    engine::Scene scene_;
    game::GameSceneBuild build;
    game::GreedyBot bot;
    std::unique_ptr<game::BotPlayer> player;
    game::GameManager::ApplicationState lastState = game::GameManager::ApplicationState::None;
    int levelsFinished_ = 0;
    int victories_ = 0;
};

}  // namespace bench
