/*
 * Polls Escape each frame and, during gameplay only, lets the pause screen's own visibility choose
 * between resuming and pausing, so no separate flag is kept.
 */
#include "game/ui/EscapeKeyPause.h"

#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"
#include "game/ui/UI.h"

namespace game {

void EscapeKeyPause::FrameUpdate() {
    if (!scene().input.KeyDown(engine::Key::Escape)) return;
    GameManager& flow = *GameManager::instance;
    if (flow.state != GameManager::ApplicationState::Gameplay) return;
    if (UI::pauseScreen->activeSelf())
        flow.ResumeGame();
    else
        flow.PauseGame();
}

}  // namespace game
