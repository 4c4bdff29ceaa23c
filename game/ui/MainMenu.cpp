/*
 * Copies the best score and the level index from GameManager into the menu's two labels. The
 * labels hold plain text, so a later change shows only after another refresh.
 */
#include "game/ui/MainMenu.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameManager.h"
#include "game/ui/LevelNumber.h"

namespace game {

void MainMenu::RefreshHighScores() {
    const std::int32_t best = GameManager::instance->highScores;
    // A fresh install has no best score worth a line.
    if (best <= 0) {
        highScoresLabel->gameObject().SetActive(false);
        return;
    }
    // An earlier refresh may have hidden the label, so it is switched on again.
    highScoresLabel->gameObject().SetActive(true);
    highScoresLabel->text = fmt::format("HIGH SCORES: {}", best);
}

void MainMenu::RefreshLevelNumber() { levelLabel->text = LevelNumberText(GameManager::instance->levelIndex); }

}  // namespace game
