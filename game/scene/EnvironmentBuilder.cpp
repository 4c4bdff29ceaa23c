#include "game/scene/EnvironmentBuilder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/effects/EffectManager.h"
#include "game/effects/FogSprite.h"
#include "game/level/GameColor.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kSkyTexturePixels = 64;
constexpr int kCloudTexturePixels = 64;
constexpr int kMaxFogSprites = 16;
// The sky backdrop is this much taller than the view at its distance, and wider by the widest
// window aspect it must cover, so camera shakes and wide windows never show its edge.
constexpr float kSkyHeightMargin = 1.4f;
constexpr float kSkyWidestAspect = 2.6f;

// Two numbers [x, y], each at least `min`.
Vec2 Vec2At(ConfigReader& config, const std::string& path, float min) {
    const float x = config.Float(path + "[0]", min);
    const float y = config.Float(path + "[1]", min);
    if (config.ok() && config.Has(path + "[2]")) config.Fail(path, "two numbers");
    return {x, y};
}

// [min, max] within [lowest, highest], min <= max.
engine::ParticleSystem::Range Between(ConfigReader& config, const std::string& path, float lowest, float highest) {
    const float min = config.Float(path + "[0]", lowest, highest);
    const float max = config.Float(path + "[1]", lowest, highest);
    if (config.ok() && (min > max || config.Has(path + "[2]"))) config.Fail(path, "[min, max] with min <= max");
    return {min, max};
}

// The backdrop is centred on the horizon: its upper half runs from the horizon's colour (the
// sprite's tint) to zenithShade of it at the top, quickly at first as a real sky does; its lower
// half, behind the sea, keeps the horizon's colour.
std::shared_ptr<engine::Texture> SkyTexture(float zenithShade) {
    auto texture = std::make_shared<engine::Texture>(1, kSkyTexturePixels);
    for (int y = 0; y < kSkyTexturePixels; ++y) {
        const float fromTop = static_cast<float>(y) / (kSkyTexturePixels - 1);  // row 0 is the top
        const float up = std::sqrt(std::clamp(1 - 2 * fromTop, 0.0f, 1.0f));
        const float shade = 1 + (zenithShade - 1) * up;
        texture->SetPixel(0, y, {shade, shade, shade, 1});
    }
    return texture;
}

// The haze over the horizon: opaque at the bottom, fading out toward the top.
std::shared_ptr<engine::Texture> HazeTexture() {
    auto texture = std::make_shared<engine::Texture>(1, kSkyTexturePixels);
    for (int y = 0; y < kSkyTexturePixels; ++y) {
        const float fromBottom = 1 - static_cast<float>(y) / (kSkyTexturePixels - 1);
        const float alpha = 1 - std::clamp(fromBottom * 1.6f - 0.3f, 0.0f, 1.0f);
        texture->SetPixel(0, y, {1, 1, 1, alpha * alpha * (3 - 2 * alpha)});
    }
    return texture;
}

// A lumpy puff: a few overlapping soft blobs, so its slow turn reads as billowing rather than a
// disc spinning. Transparent at the rim.
std::shared_ptr<engine::Texture> CloudTexture() {
    struct Blob {
        float x, y, radius;  // fractions of the texture
    };
    constexpr Blob kBlobs[] = {{0.5f, 0.5f, 0.42f}, {0.3f, 0.56f, 0.22f}, {0.68f, 0.42f, 0.26f}, {0.52f, 0.3f, 0.2f}};
    auto texture = std::make_shared<engine::Texture>(kCloudTexturePixels, kCloudTexturePixels);
    for (int y = 0; y < kCloudTexturePixels; ++y) {
        for (int x = 0; x < kCloudTexturePixels; ++x) {
            const float u = (x + 0.5f) / kCloudTexturePixels, v = (y + 0.5f) / kCloudTexturePixels;
            float density = 0;
            for (const Blob& blob : kBlobs) {
                const float d = std::hypot(u - blob.x, v - blob.y) / blob.radius;
                density += std::clamp(1 - d, 0.0f, 1.0f);
            }
            // The outer blob alone fades the rim to nothing, so no puff shows a square edge.
            const float rim = std::clamp(1 - std::hypot(u - 0.5f, v - 0.5f) / 0.5f, 0.0f, 1.0f);
            const float alpha = std::min(1.0f, density) * std::min(1.0f, rim * 3);
            texture->SetPixel(x, y, {1, 1, 1, alpha * alpha * (3 - 2 * alpha)});
        }
    }
    return texture;
}

void BuildLight(GameSceneContext& ctx, GameObject& environment) {
    ConfigReader& config = ctx.config;
    GameObject& sun = ctx.scene.CreateObject("Sun", &environment);
    sun.transform().SetEulerAngles(config.Vec3("effects.sunAngles"));
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.color = config.Color("effects.sunColor");
    light.intensity = config.Float("effects.sunIntensity", 0, 8);
    light.ambientColor = config.Color("effects.ambientColor");
    light.shadows = config.Bool("effects.shadows");

    engine::Fog& fog = environment.AddComponent<engine::Fog>();
    fog.color = config.Color("effects.hazeColor");
    fog.start = config.Float("effects.hazeStart", 0, 100000);
    fog.end = config.Float("effects.hazeEnd", fog.start + 0.001f, 100000);
}

void BuildSea(GameSceneContext& ctx, GameObject& environment, EffectManager& effects) {
    ConfigReader& config = ctx.config;
    const Vec2 size = Vec2At(config, "effects.seaSize", 1);
    effects.oceanMaterial = engine::Material::Create(Color::White());
    effects.oceanMaterial->name = "Ocean";
    effects.oceanMaterial->SetFloat(engine::Material::kSmoothness, config.Float("effects.seaSmoothness", 0, 1));
    GameObject& sea = ctx.scene.CreateObject("Sea", &environment);
    sea.transform().SetPosition({0, config.Float("effects.seaLevel", -1000, 0), config.Float("effects.seaCenterZ")});
    auto& renderer = sea.AddComponent<engine::MeshRenderer>(engine::MeshShapes::Plane(size.x, size.y), effects.oceanMaterial);
    renderer.castShadows = false;
}

void BuildSky(GameSceneContext& ctx, GameObject& environment, EffectManager& effects) {
    ConfigReader& config = ctx.config;
    GameObject& sky = ctx.scene.CreateObject("Sky", &environment);
    engine::SpriteRenderer& sprite = sky.AddComponent<engine::SpriteRenderer>();
    sprite.texture = SkyTexture(config.Float("effects.skyZenithShade", 0, 1));
    sprite.color = config.Color("effects.skyStartColor");
    sprite.sortingOrder = -100;  // behind every other see-through thing
    effects.skySprite = &sprite;

    // Fog colour, so the fogged far sea runs into it without a seam.
    GameObject& haze = ctx.scene.CreateObject("Horizon Haze", &sky);
    const float hazeHeight = config.Float("effects.horizonHazeHeight", 0.01f, 0.5f);
    // From a little below the horizon (the gap between the far clip and the horizon) up.
    haze.transform().SetLocalPosition({0, hazeHeight * 0.5f - 0.05f, -0.0005f});
    engine::SpriteRenderer& hazeSprite = haze.AddComponent<engine::SpriteRenderer>();
    hazeSprite.texture = HazeTexture();
    hazeSprite.size = {1, hazeHeight + 0.05f};
    hazeSprite.color = config.Color("effects.hazeColor");
    hazeSprite.sortingOrder = -99;

    const toml::array* fogs = config.Array("effects.fogSprites");
    if (!fogs) return;
    if (fogs->empty() || fogs->size() > kMaxFogSprites) {
        config.Fail("effects.fogSprites", fmt::format("between 1 and {} fog sprites", kMaxFogSprites));
        return;
    }
    auto cloud = CloudTexture();
    for (std::size_t i = 0; i < fogs->size(); ++i) {
        const std::string key = fmt::format("effects.fogSprites[{}]", i);
        GameObject& object = ctx.scene.CreateObject(fmt::format("Fog {}", i), &sky);
        // In fractions of the backdrop, which is one unit square until it is scaled to the view;
        // slightly in front of it.
        const Vec2 place = Vec2At(config, key + ".place", -1);
        object.transform().SetLocalPosition({place.x, place.y, -0.001f});
        engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.texture = cloud;
        renderer.size = Vec2At(config, key + ".size", 0.01f);
        renderer.sortingOrder = -98;
        FogSprite& fog = object.AddComponent<FogSprite>();
        fog.sr = &renderer;
        fog.initialAlpha = config.Float(key + ".initialAlpha", 0, 1);
        const Color tint = config.Color(key + ".color");
        renderer.color = {tint.r, tint.g, tint.b, fog.initialAlpha};
        effects.fogSprites.push_back(&fog);
    }
}

void BuildConfetti(GameSceneContext& ctx, GameObject& environment, EffectManager& effects) {
    ConfigReader& config = ctx.config;
    GameObject& object = ctx.scene.CreateObject("Confetti", &environment);
    engine::ParticleSystem& confetti = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Main& main = confetti.main;
    main.duration = config.Float("effects.confettiDuration", 0.1f, 60);
    main.looping = false;
    main.playOnAwake = false;
    main.startLifetime = Between(config, "effects.confettiLifetime", 0.1f, 60);
    main.startSpeed = Between(config, "effects.confettiSpeed", 0, 100);
    main.startSize = Between(config, "effects.confettiSize", 0.01f, 10);
    main.startRotation = {0, 360};
    main.angularVelocity = {-360, 360};
    main.gravityModifier = config.Float("effects.confettiGravity", 0, 10);
    main.drag = config.Float("effects.confettiDrag", 0, 10);
    for (const GameColor* color : ctx.links.gameColors) main.startColorChoices.push_back(color->color);
    main.startColorChoices.push_back(Color::White());
    main.maxParticles = config.Int("effects.confettiCount", 1, 5000);
    confetti.emission.rateOverTime = 0;
    confetti.emission.bursts = {{0, main.maxParticles, 1, 0.1f}};
    confetti.shape.kind = engine::ParticleSystem::Shape::Kind::Cone;
    confetti.shape.angle = config.Float("effects.confettiSpread", 0, 90);
    confetti.shape.radius = 0.5f;
    confetti.overLifetime.endAlpha = 0.2f;
    confetti.overLifetime.endSize = 1;
    effects.confetti = &confetti;
    // Hidden until a new record; the switch to the main menu hides it again.
    object.SetActive(false);
}

}  // namespace

void BuildEnvironment(GameSceneContext& ctx) {
    GameObject& environment = ctx.scene.CreateObject("Environment");
    EffectManager& effects = environment.AddComponent<EffectManager>();
    BuildLight(ctx, environment);
    BuildSea(ctx, environment, effects);
    BuildSky(ctx, environment, effects);
    BuildConfetti(ctx, environment, effects);
    effects.multiplierZoneBlinkingMaterial = engine::Material::Create(Color::White());
    effects.multiplierZoneBlinkingMaterial->name = "Multiplier Zone Blinking";
    ctx.links.effectManager = &effects;
}

void AttachEnvironmentToCamera(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    EffectManager& effects = *ctx.links.effectManager;
    engine::Camera& camera = *ctx.links.mainCamera;
    GameObject& cameraObject = camera.gameObject();

    const float distance = config.Float("effects.skyDistance", 1, 100000);
    if (config.ok() && distance >= camera.farClip)
        config.Fail("effects.skyDistance", fmt::format("less than the camera's far clip ({})", camera.farClip));
    GameObject& sky = effects.skySprite->gameObject();
    sky.SetParent(&cameraObject, false);
    // Upright and centred on the horizon in the camera's start pose (only its turn about the
    // vertical kept), so the gradient starts where the sea ends whatever the camera's pitch.
    const engine::Quat cameraRotation = cameraObject.transform().rotation();
    const float yaw = cameraObject.transform().eulerAngles().y;
    const engine::Quat upright = glm::inverse(cameraRotation) * engine::QuatFromEuler({0, yaw, 0});
    sky.transform().SetLocalRotation(upright);
    sky.transform().SetLocalPosition(upright * Vec3(0, 0, distance));
    // The backdrop and its fog sprites were laid out on a unit square; scaling the backdrop's
    // object stretches them all to the view.
    const float height = 2 * distance * std::tan(glm::radians(camera.fieldOfView * 0.5f)) * kSkyHeightMargin;
    sky.transform().SetLocalScale({height * kSkyWidestAspect, height, 1});

    GameObject& confetti = effects.confetti->gameObject();
    confetti.SetParent(&cameraObject, false);
    confetti.transform().SetLocalPosition(config.Vec3("effects.confettiPosition"));
    // Bursts upward (the cone's axis is the object's forward), then falls in front of the lens.
    confetti.transform().SetLocalEulerAngles({-70, 0, 0});
}

}  // namespace game
