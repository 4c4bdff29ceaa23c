// Watches the game flow from outside, frame by frame, and reports each level that ends: how it
// ended and with what score, how many boxes the truck collected and lost, and how long it took
// in game time. It reads the game's state and changes nothing in it (it adds one note to the
// truck's object, see ObstacleHitNote).
#pragma once

#include <cstdint>
#include <optional>

#include "game/flow/GameManager.h"

namespace engine {
class Scene;
}

namespace game {

class ObstacleHitNote;

struct LevelResult {
    int level = 0;       // 0 for the first level that ended since the watcher was made
    int levelIndex = 0;  // the level index that was played (before a victory advances it)
    bool victory = false;
    GameManager::DefeatReason defeatReason = GameManager::DefeatReason::None;
    std::int32_t scores = 0;       // the level's score at its end, before the multiplier
    float multiplier = 1;
    std::int32_t finalScores = 0;  // the level's final score; 0 for a defeat
    std::int32_t highScores = 0;   // the best score after the level
    bool newRecord = false;
    int boxesCollected = 0;  // road boxes taken into the tower
    int boxesLost = 0;       // tower boxes taken away by boxes of other colours
    double gameTime = 0;     // seconds of game time from the start of play to the result
};

class ResultWatcher {
public:
    // The scene must be built (its truck exists); the game may not have started yet.
    explicit ResultWatcher(engine::Scene& scene);

    // After each frame: the result of the level that ended in it, if one did.
    std::optional<LevelResult> AfterFrame();
    int levelsEnded() const { return ended; }
    // Game time since the running level started or, between levels, since the last result.
    double SecondsSinceLastChange() const;

private:
    using State = GameManager::ApplicationState;

    LevelResult Result(const GameManager& flow) const;

    engine::Scene& scene;
    ObstacleHitNote* note = nullptr;
    State lastState = State::None;
    int ended = 0;
    int levelIndexPlayed = 0;
    double startedAt = 0;
    double changedAt = 0;
    std::uint64_t stepsBeforeFrame = 0;
};

}  // namespace game
