// The screen between levels. A tap anywhere on its lower two thirds starts the level (a
// "TAP TO PLAY" hint says so); the settings button and the hidden debug button above take their
// own taps. Its computed lines are the number of the level a tap starts and the best score.
#pragma once

#include "game/ui/UiScreen.h"

namespace engine {
class TextLabel;
}

namespace game {

class MainMenu final : public UiScreen {
public:
    engine::TextLabel* highScoresLabel = nullptr;
    engine::TextLabel* levelLabel = nullptr;

    void Initialize() override {
        RefreshHighScores();
        RefreshLevelNumber();
    }
    // Hidden while the best score is 0 or less; otherwise "HIGH SCORES: 1234" (no grouping).
    void RefreshHighScores();
    // "LEVEL 3": the level the next tap starts.
    void RefreshLevelNumber();
};

}  // namespace game
