// A slowly turning fog sprite; the effect manager can fade its colour, never its alpha.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FogSprite final : public engine::Component {
public:
    engine::SpriteRenderer* sr = nullptr;
    // Degrees about the local z axis per RotateTick, drawn anew in [-0.5, 0.5] on activation.
    float rotSpeed = 0;
    // The alpha the sprite keeps through every fog fade, [0, 1].
    float initialAlpha = 1;

    // Turns the sprite by rotSpeed degrees about its local z axis.
    void RotateTick();

    void OnActivated() override;
};

}  // namespace game
