// Keeps another object hidden for as long as its own object is shown: a card laid over a screen
// hides that screen's controls that would otherwise show past the card's edges.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class HideWhileShown final : public engine::Component {
public:
    engine::GameObject* hidden = nullptr;  // authored; shown again when this object hides

    void OnActivated() override;
    void OnDeactivated() override;
};

}  // namespace game
