#include "game/bot/ResultWatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/bot/ObstacleHitNote.h"
#include "game/level/Box.h"
#include "game/level/Level.h"
#include "game/truck/Player.h"

namespace game {

ResultWatcher::ResultWatcher(engine::Scene& scene) : scene(scene) {
    // A watcher made after another (a second series of runs in one game) shares its note, and
    // the level that ended before it began is not one of its results.
    if (Player* truck = scene.FindComponent<Player>()) {
        note = truck->gameObject().GetComponent<ObstacleHitNote>();
        if (!note) note = &truck->gameObject().AddComponent<ObstacleHitNote>();
    }
    if (const GameManager* flow = GameManager::instance) lastState = flow->state;
    changedAt = scene.time.time;
}

double ResultWatcher::SecondsSinceLastChange() const { return scene.time.time - changedAt; }

std::optional<LevelResult> ResultWatcher::AfterFrame() {
    const GameManager* flow = GameManager::instance;
    std::optional<LevelResult> result;
    if (flow && flow->state != lastState) {
        if (flow->state == State::Gameplay) {
            levelIndexPlayed = flow->levelIndex;
            startedAt = changedAt = scene.time.time;
        } else if (flow->state == State::Victory || flow->state == State::Defeat) {
            result = Result(*flow);
            ++ended;
            changedAt = scene.time.time;
        }
        lastState = flow->state;
    }
    stepsBeforeFrame = scene.time.fixedStepCount;
    return result;
}

LevelResult ResultWatcher::Result(const GameManager& flow) const {
    LevelResult r;
    r.level = ended;
    r.levelIndex = levelIndexPlayed;
    r.victory = flow.state == State::Victory;
    if (!r.victory) {
        // A crash and the defeat it causes fall in the same physics step, so in this frame.
        const bool crashed = note && note->lastHitStep > stepsBeforeFrame;
        r.defeatReason = crashed ? GameManager::DefeatReason::HitObstacle : GameManager::DefeatReason::NoneBoxes;
    }
    r.scores = flow.scores;
    r.multiplier = flow.multiplier;
    r.finalScores = r.victory ? flow.finalScores : 0;
    r.highScores = flow.highScores;
    r.newRecord = r.victory && flow.newRecord;
    // A collected road box keeps its GoingToStack state until the next level is prepared, and
    // the tower list keeps every box the truck still had when it crashed or launched them.
    for (const Box* box : flow.level->boxes)
        if (box && box->state == Box::State::GoingToStack) ++r.boxesCollected;
    r.boxesLost = r.boxesCollected - static_cast<int>(flow.player->boxes.size());
    r.gameTime = scene.time.time - startedAt;
    return r;
}

}  // namespace game
