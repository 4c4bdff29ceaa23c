// A result screen of its own; the level's outcome is shown by the in-game display, so the game
// only ever closes this one. Its buttons are shown and hidden together.
#pragma once

#include <vector>

#include "game/ui/UiScreen.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace game {

class VictoryScreen final : public UiScreen {
public:
    bool isCountingScores = false;
    engine::TextLabel* levelNumberLabel = nullptr;
    engine::TextLabel* levelScoresLabel = nullptr;
    engine::TextLabel* totalScoresLabel = nullptr;
    engine::GameObject* scoresPanel = nullptr;
    std::vector<engine::GameObject*> buttons;
    engine::GameObject* newRecordLabel = nullptr;
    engine::GameObject* newBallLabel = nullptr;
    engine::GameObject* perfectlabel = nullptr;

    void ShowButtons();
    void HideButtons();
};

}  // namespace game
