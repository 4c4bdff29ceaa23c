// A colour gate across the road: driving through it gives the truck, its tower and the
// environment the gate's colour (the truck does that). The gate shows its colour on its panel
// and in the particles it emits.
#pragma once

#include "game/level/LevelObject.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

struct GameColor;

class ColorChanger final : public LevelObject {
public:
    GameColor* gameColor = nullptr;  // the colour the gate gives

    // Stores the colour, tints the particles emitted from now on and paints the panel.
    void ApplyGameColor(GameColor* color);

    // Developer action "Check Main Module ": logs the particles' main settings.
    void Editor_CheckMainModule();
    // Developer action "Apply game color": tints the particles only; the panel keeps its material.
    void Editor_ApplyGameColor();

    void SetParts(engine::ParticleSystem* particles, engine::MeshRenderer* panel) {
        ps = particles;
        renderer = panel;
    }
    engine::ParticleSystem* Particles() const { return ps; }
    engine::MeshRenderer* Renderer() const { return renderer; }

private:
    engine::ParticleSystem* ps = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

}  // namespace game
