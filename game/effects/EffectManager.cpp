#include "game/effects/EffectManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/FogSprite.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/MultiplierZone.h"

namespace game {

EffectManager* EffectManager::instance = nullptr;

void EffectManager::FrameUpdate() {
    // One texture repeat per second of game time. Only the fraction is kept, as whole repeats
    // look the same and a large offset would lose precision in the shader.
    const float t = static_cast<float>(std::fmod(scene().time.time, 1.0));
    speedArrowMaterial->SetTextureOffset(engine::Material::kBaseMap, {0, -t});
}

void EffectManager::SetEnvironmentColor(const GameColor& gameColor) {
    const engine::Color target{gameColor.color.r, gameColor.color.g, gameColor.color.b, 1};
    engine::GameObject* sky = &skySprite->gameObject();
    engine::Tweens& tweens = scene().tweens;
    // A fade still running is replaced; the new one starts from the colour reached so far.
    tweens.Cancel(sky);
    tweens.ColorValue(sky, skySprite->color, target, kEnvironmentFadeTime).OnUpdateColor([this](engine::Color c) {
        skySprite->color = c;
        oceanMaterial->SetBaseColor(c);
    });
}

void EffectManager::SetFogColor(engine::Color newColor) {
    engine::GameObject* self = &gameObject();
    engine::Tweens& tweens = scene().tweens;
    tweens.Cancel(self);
    currColor = fogSprites.front()->sr->color;
    tweens.Value(self, currColor.r, newColor.r, kFogFadeTime).OnUpdate([this](float v) { tmpColor.r = v; });
    tweens.Value(self, currColor.g, newColor.g, kFogFadeTime).OnUpdate([this](float v) { tmpColor.g = v; });
    // The blue tween is the last of the three to update each frame, so it paints the sprites
    // once all three channels of this frame are in.
    tweens.Value(self, currColor.b, newColor.b, kFogFadeTime).OnUpdate([this](float v) {
        tmpColor.b = v;
        for (FogSprite* fog : fogSprites) fog->sr->color = {tmpColor.r, tmpColor.g, tmpColor.b, fog->initialAlpha};
    });
}

void EffectManager::AnimateBlinkingMultiplierZone() {
    if (blinkingRoutine) StopRoutine(blinkingRoutine);
    blinkingRoutine = StartRoutine(_AnimatingBlinkingMultiplierZone());
}

void EffectManager::SetDefaultMultiplierZoneColor() { multiplierZoneMaterial->SetBaseColor(defaultMultiplierZoneColor); }

engine::Routine EffectManager::_AnimatingBlinkingMultiplierZone() {
    MultiplierZone* zone = GameManager::instance->level->lastMultiplierZone;
    if (!zone) co_return;
    SoundManager& sound = *SoundManager::instance;
    sound.PlaySound(sound.soundMagicSmall(), 1.0f, false);
    // Copying the shared colour first means a blink cut short by a new one never leaves the
    // zone white.
    multiplierZoneBlinkingMaterial->SetBaseColor(multiplierZoneMaterial->baseColor());
    zone->renderer->sharedMaterial = multiplierZoneBlinkingMaterial;
    for (int i = 0; i < kBlinkCount; ++i) {
        co_await engine::WaitSeconds(kBlinkHalfPeriod);
        multiplierZoneBlinkingMaterial->SetBaseColor(engine::Color::White());
        co_await engine::WaitSeconds(kBlinkHalfPeriod);
        multiplierZoneBlinkingMaterial->SetBaseColor(multiplierZoneMaterial->baseColor());
    }
}

}  // namespace game
