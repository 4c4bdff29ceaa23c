/*
 * Takes a finish zone from uncovered to captured. A contact with the right tag leads to Capture,
 * which updates the level, the camera and the game's multiplier, then recolours the one material
 * that Initialize gives to every zone, so the whole row changes at once. SetParts has to run
 * before Initialize, since both setup methods use those parts.
 */
#include "game/level/MultiplierZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel3D.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/Level.h"
#include "game/util/QuillerColors.h"

namespace game {

float MultiplierZone::lastCheckTime = 0;

void MultiplierZone::SetParts(engine::BoxCollider* trigger, engine::GameObject* upright,
                              engine::ParticleSystem* confettiSystem) {
    coll = trigger;
    wall = upright;
    confetti = confettiSystem;
}

void MultiplierZone::Initialize() {
    renderer->sharedMaterial = EffectManager::instance->multiplierZoneMaterial;
    SetupAsUncovered();
}

void MultiplierZone::RefreshLabel() {
    label->text = "x" + GameSettings::instance->customCulture.FormatFixed(multiplier, 1);
}

void MultiplierZone::SetupAsUncovered() {
    state = State::Uncovered;
    coll->SetEnabled(true);
    wall->SetActive(true);
    label->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    label->transform().SetLocalPosition({0, 0.6f, 0});
    confetti->gameObject().SetActive(false);
}

// Leaves the confetti alone, because Capture has started it just before; SetupAsUncovered hides it
// again.
void MultiplierZone::SetupAsCaptured() {
    state = State::Captured;
    coll->SetEnabled(false);
    wall->SetActive(false);
    label->transform().SetLocalEulerAngles({90, 0, 0});
    label->transform().SetLocalPosition({0, 0.1f, 0});
}

void MultiplierZone::OnTriggerContact(engine::Collider& other) {
    if (other.tag == "Box") Capture();
}

void MultiplierZone::Capture() {
    confetti->gameObject().SetActive(true);
    confetti->Play(true);
    lastCheckTime = static_cast<float>(scene().time.time);
    Level& level = *GameManager::instance->level;
    level.lastMultiplierZone = this;
    CameraHolder::instance->target = &transform();
    SetupAsCaptured();
    // Boxes can reach zones in any order, so the value only rises: x3.0 followed by x2.0 stays at
    // x3.0.
    if (GameManager::instance->multiplier < multiplier) GameManager::instance->multiplier = multiplier;
    // The row shows the zone captured last, which may lie below the best multiplier reached.
    EffectManager& effects = *EffectManager::instance;
    // Level::BuildFinishZone sets maxMultiplier to 9, the span from x1.0 to x10.0 and not the top
    // value, so the gradient position runs from 0 to 1: x2.8 gives 1.8 / 9 = 0.2.
    effects.multiplierZoneMaterial->SetBaseColor(QuillerColors::TripleColorGradient(
        effects.defaultMultiplierZoneColor, kMiddleColor, kTopColor, (multiplier - 1) / level.maxMultiplier));
}

}  // namespace game
