// The environment effects in the authored scene: sky and sea fades, the arrow scroll, the zone
// blink and the fog fade.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/CompositeParticleSystem.h"
#include "game/effects/EffectManager.h"
#include "game/effects/FogSprite.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/MultiplierZone.h"
#include "support/TestGame.h"

namespace {

using engine::Color;
using game::EffectManager;
using testing_support::TestGame;

// Checks alpha along with the colour. The default tolerance allows for a fade sampled a little off
// the exact moment, since time advances in whole frames.
void ExpectColorNear(Color actual, Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Whether a one-shot source of the sound manager is playing `clip`.
bool Playing(const engine::AudioClip* clip) {
    std::vector<engine::AudioSource*> sources;
    game::SoundManager::instance->gameObject().GetComponentsInChildren(sources);
    for (const engine::AudioSource* s : sources)
        if (s->isPlaying() && s->clip() == clip) return true;
    return false;
}

struct EffectsGame {
    TestGame game;
    // Initialised after `game`, whose construction sets the static instance; the order of the
    // members matters.
    EffectManager& effects = *EffectManager::instance;

    EffectsGame() { game.GameSeconds(0.5f); }  // the menu's own fade has ended
};

// A fade lasts 0.2 seconds, so 0.1 is its middle. If red starts at 0, it reaches 0.5 halfway to
// the first colour and 0.25 halfway to the second; a fade that jumped to full red first would show
// 0.5 there.
TEST(EffectManager, ASecondGateFadesOnFromWhereTheFirstFadeHadGot) {
    EffectsGame g;
    EffectManager& effects = g.effects;
    const Color start = effects.skySprite->color;
    // Alpha below 1 is ignored: the world always ends opaque.
    game::GameColor first{"first", {1, 0, 0, 0.3f}, nullptr};
    game::GameColor second{"second", {0, 0, 1, 0.5f}, nullptr};

    effects.SetEnvironmentColor(first);
    g.game.GameSeconds(0.1f);
    const Color halfway = effects.skySprite->color;
    ExpectColorNear(halfway, engine::Lerp(start, {1, 0, 0, 1}, 0.5f), 0.05f);

    effects.SetEnvironmentColor(second);
    g.game.GameSeconds(0.1f);
    ExpectColorNear(effects.skySprite->color, engine::Lerp(halfway, {0, 0, 1, 1}, 0.5f), 0.05f);
    // Takes the second fade to 0.21 seconds, just past its end. From then on the colours must be
    // exact, with alpha 1 although the gate's colour asked for 0.5.
    g.game.GameSeconds(0.11f);
    EXPECT_EQ(effects.skySprite->color, Color(0, 0, 1, 1));
    EXPECT_EQ(effects.oceanMaterial->baseColor(), Color(0, 0, 1, 1));
}

TEST(EffectManager, ArrowsScrollWithGameTimeAndStandStillWhileItIsStopped) {
    EffectsGame g;
    auto offset = [&] { return g.effects.speedArrowMaterial->GetTextureOffset(engine::Material::kBaseMap); };
    g.game.Frames(1);
    const engine::Vec2 before = offset();
    g.game.GameSeconds(0.25f);
    // The offset runs downward, hence before minus after: a quarter of a second moves it by a
    // quarter of the texture.
    EXPECT_NEAR(before.y - offset().y, 0.25f, 0.02f) << "one texture repeat per second";
    EXPECT_EQ(offset().x, 0);

    g.game.scene().time.timeScale = 0;
    const engine::Vec2 paused = offset();
    // Counted in frames, because game time no longer advances at a time scale of 0.
    g.game.Frames(10);
    EXPECT_EQ(offset(), paused);
}

// Two zones on the same material, of which `zone` is the captured one and `other` the control. The
// base class is built first, so the game is running when they are taken from the pool.
struct BlinkGame : EffectsGame {
    game::MultiplierZone& zone = game.TakeFromPool<game::MultiplierZone>("MultiplierZone");
    game::MultiplierZone& other = game.TakeFromPool<game::MultiplierZone>("MultiplierZone");
    const Color zoneColor{0.2f, 0.6f, 0.9f, 1};

    BlinkGame() {
        zone.Initialize();
        other.Initialize();
        effects.multiplierZoneMaterial->SetBaseColor(zoneColor);
        game::GameManager::instance->level->lastMultiplierZone = &zone;
    }
    // Reads through the renderer, so it follows the zone when its material is swapped.
    Color Shown() const { return zone.renderer->sharedMaterial->baseColor(); }
};

TEST(EffectManager, TheLastZoneFlashesWhiteTenTimesAndEndsOnTheZoneColour) {
    BlinkGame g;
    g.effects.AnimateBlinkingMultiplierZone();
    EXPECT_TRUE(Playing(game::SoundManager::instance->soundMagicSmall()));
    // The blink swaps this one zone to a second material. Whitening the shared one would make the
    // other zones flash along with it.
    EXPECT_EQ(g.zone.renderer->sharedMaterial, g.effects.multiplierZoneBlinkingMaterial);
    EXPECT_EQ(g.other.renderer->sharedMaterial, g.effects.multiplierZoneMaterial);

    // Sample the middle of every tenth of a second: zone colour, white, zone colour, ...
    int flashes = 0;
    bool wasWhite = false;
    for (int tenth = 0; tenth < 24; ++tenth) {
        // The short first step puts the samples at 0.05, 0.15, 0.25 and so on, away from the
        // moments of change. White falls on samples 1, 3 and onward to 19; the remaining four, up
        // to 2.35 seconds, show that no further flash comes.
        g.game.GameSeconds(tenth == 0 ? 0.05f : 0.1f);
        const bool white = g.Shown() == Color::White();
        if (!white) {
            EXPECT_EQ(g.Shown(), g.zoneColor) << tenth;
        }
        // Counts the change to white, so a flash that covered two samples would still count once.
        if (white && !wasWhite) ++flashes;
        wasWhite = white;
    }
    EXPECT_EQ(flashes, 10);
    EXPECT_EQ(g.Shown(), g.zoneColor);
}

TEST(EffectManager, ABlinkStartedAgainStopsTheFirstWithoutLeavingTheZoneWhite) {
    BlinkGame g;
    g.effects.AnimateBlinkingMultiplierZone();
    g.game.GameSeconds(0.15f);
    ASSERT_EQ(g.Shown(), Color::White());
    g.effects.AnimateBlinkingMultiplierZone();
    // No time has passed since the call, so the restart itself must take the white away rather
    // than wait for the next change.
    EXPECT_EQ(g.Shown(), g.zoneColor);
    // Longer than a whole blink, so anything left over from the first one would have shown itself
    // by now.
    g.game.GameSeconds(3);
    EXPECT_EQ(g.Shown(), g.zoneColor);
}

TEST(EffectManager, NoBlinkAndNoSoundWithoutACapturedZone) {
    BlinkGame g;
    game::GameManager::instance->level->lastMultiplierZone = nullptr;
    // With no zone captured, nothing may be touched: neither the zone's material, nor the sound,
    // nor the colour of the blinking material, which is compared with this copy.
    const Color blinkingBefore = g.effects.multiplierZoneBlinkingMaterial->baseColor();
    g.effects.AnimateBlinkingMultiplierZone();
    g.game.GameSeconds(0.3f);
    EXPECT_FALSE(Playing(game::SoundManager::instance->soundMagicSmall()));
    EXPECT_EQ(g.zone.renderer->sharedMaterial, g.effects.multiplierZoneMaterial);
    EXPECT_EQ(g.effects.multiplierZoneBlinkingMaterial->baseColor(), blinkingBefore);
}

TEST(EffectManager, FogFadesItsColourButEverySpriteKeepsItsOwnAlpha) {
    EffectsGame g;
    // With fewer than two sprites, the check of each one's own alpha would say little.
    ASSERT_GE(g.effects.fogSprites.size(), 2u);
    g.effects.SetFogColor({0.2f, 0.4f, 0.6f, 0.0f});
    // The tolerance below is tight, so the fade has to be over by this time. The alpha of 0 in the
    // requested colour must not reach the sprites.
    g.game.GameSeconds(2.05f);
    for (const game::FogSprite* fog : g.effects.fogSprites)
        ExpectColorNear(fog->sr->color, {0.2f, 0.4f, 0.6f, fog->initialAlpha}, 1e-4f);
}

TEST(CompositeParticleSystem, DrivesEveryEmissionOnlyOnceInitialized) {
    engine::Scene scene;
    engine::GameObject& object = scene.CreateObject("Smoke");
    auto& group = object.AddComponent<game::CompositeParticleSystem>();
    auto& a = scene.CreateObject("A", &object).AddComponent<engine::ParticleSystem>();
    auto& b = scene.CreateObject("B", &object).AddComponent<engine::ParticleSystem>();
    group.systems = {&a, &b};

    // Has no effect yet: the multiplier stays at 1 until Initialize has run, so a group has to be
    // initialised before its emission is driven.
    group.SetEmission(0.25f);
    EXPECT_EQ(a.emission.rateOverTimeMultiplier, 1);
    group.Initialize();
    group.SetEmission(0.25f);
    EXPECT_EQ(a.emission.rateOverTimeMultiplier, 0.25f);
    EXPECT_EQ(b.emission.rateOverTimeMultiplier, 0.25f);
}

}  // namespace
