// A result screen of its own with a pop-in; the game only ever closes it.
#pragma once

#include <vector>

#include "game/ui/UiScreen.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace game {

class DefeatScreen final : public UiScreen {
public:
    engine::TextLabel* scores = nullptr;
    engine::GameObject* newRecordLabel = nullptr;
    float appearTime = 0;     // seconds, > 0
    float disappearTime = 0;  // seconds, > 0
    std::vector<engine::Image*> blackBGs;
    std::vector<engine::RectTransform*> RTs;

    // Starts the pop-in and returns appearTime, so a caller can wait for its end.
    float AppearUI();
};

}  // namespace game
