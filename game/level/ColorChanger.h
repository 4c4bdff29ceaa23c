// A colour gate across the road: driving through it gives the truck, its tower and the
// environment the gate's colour (the truck does that). The gate shows its colour on its frame,
// on a see-through panel and in the particles it emits; the game's camera watches the particles,
// so a gate the camera has passed stops spending on sparks nobody sees.
#pragma once

#include <memory>

#include "engine/render/ParticleSystem.h"
#include "game/level/LevelObject.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

struct GameColor;

class ColorChanger final : public LevelObject {
public:
    // Opacity of the panel between the gate's posts, 0..1.
    static constexpr float kPanelAlpha = 0.35f;

    GameColor* gameColor = nullptr;  // the colour the gate gives

    // Stores the colour, tints the particles emitted from now on (those alive keep theirs) and
    // paints the frame and the panel.
    void ApplyGameColor(GameColor* color);

    // Developer action "Check Main Module ": logs the particles' main settings.
    void Editor_CheckMainModule();
    // Developer action "Apply game color": tints the particles only; the frame keeps its material.
    void Editor_ApplyGameColor();

    // The authored parts: particles, the frame renderer painted in the colour's material, and
    // the panel, whose own see-through material takes the colour.
    void SetParts(engine::ParticleSystem* particles, engine::MeshRenderer* frame, engine::MeshRenderer* panelRenderer);
    engine::ParticleSystem* Particles() const { return ps; }
    engine::MeshRenderer* Renderer() const { return renderer; }
    engine::MeshRenderer* Panel() const { return panel; }

    void OnActivated() override;

private:
    // Reads the main settings of ps into psMm and gives them the colour as start colour.
    void TintParticles();

    engine::ParticleSystem* ps = nullptr;
    engine::ParticleSystem::Main* psMm = nullptr;  // ps's main settings, refreshed on each colour change
    engine::MeshRenderer* renderer = nullptr;
    engine::MeshRenderer* panel = nullptr;
};

}  // namespace game
