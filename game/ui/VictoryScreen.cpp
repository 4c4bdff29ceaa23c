/*
 * Switches every object in the list together; an empty list does nothing, and no entry may be
 * null.
 */
#include "game/ui/VictoryScreen.h"

#include "engine/core/GameObject.h"

namespace game {

void VictoryScreen::ShowButtons() {
    for (engine::GameObject* button : buttons) button->SetActive(true);
}

void VictoryScreen::HideButtons() {
    for (engine::GameObject* button : buttons) button->SetActive(false);
}

}  // namespace game
