/*
 * Paints a gate in one game colour and points its particles at the game camera. SetParts must come
 * first, because ApplyGameColor dereferences all three parts as it tints the particles, then the
 * frame, then the panel. TintParticles also sets psMm, which Editor_CheckMainModule reads.
 */
#include "game/level/ColorChanger.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/Cam.h"
#include "game/level/GameColor.h"

namespace game {
namespace {

// Three decimals per channel: half red and opaque reads RGBA(0.500, 0.000, 0.000, 1.000).
std::string Describe(const engine::Color& c) { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a); }
std::string Describe(const engine::ParticleSystem::Range& r) { return fmt::format("[{}, {}]", r.min, r.max); }

}  // namespace

void ColorChanger::SetParts(engine::ParticleSystem* particles, engine::MeshRenderer* frame,
                            engine::MeshRenderer* panelRenderer) {
    ps = particles;
    renderer = frame;
    panel = panelRenderer;
}

// The camera is there once the game is loaded, before any gate is taken from its pool.
void ColorChanger::OnActivated() {
    if (ps) ps->viewer = Cam::instance ? Cam::instance->camera : nullptr;
}

void ColorChanger::ApplyGameColor(GameColor* color) {
    gameColor = color;
    TintParticles();
    renderer->sharedMaterial = gameColor->material;
    // A copy, so setting alpha to 0.35 for the panel leaves the shared GameColor's own alpha
    // alone.
    engine::Color tint = gameColor->color;
    tint.a = kPanelAlpha;
    panel->sharedMaterial->SetBaseColor(tint);
}

void ColorChanger::TintParticles() {
    psMm = &ps->main;
    // A constant start colour: a list of choices would override it.
    psMm->startColorChoices.clear();
    psMm->startColor = gameColor->color;
}

void ColorChanger::Editor_CheckMainModule() {
    // Null until the first TintParticles, so a gate never coloured has no settings to log.
    if (!psMm) {
        engine::Log::Info("MainModule: none read yet");
        return;
    }
    engine::Log::Info(fmt::format(
        "MainModule: startColor {}, startLifetime {}, startSpeed {}, startSize {}, duration {}, looping {}, maxParticles {}",
        Describe(psMm->startColor), Describe(psMm->startLifetime), Describe(psMm->startSpeed), Describe(psMm->startSize),
        psMm->duration, psMm->looping, psMm->maxParticles));
}

// Reads the stored gameColor, so one must be set beforehand.
void ColorChanger::Editor_ApplyGameColor() { TintParticles(); }

}  // namespace game
