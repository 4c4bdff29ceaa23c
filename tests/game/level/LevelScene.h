// A small headless scene with real physics, the real level builders and the authored scene
// files (or a variant of them): the game flow's managers, the patterns, the colours, the level
// object templates, their pools and the Level, wired as start-up wires them; a bare effect
// manager and camera rig for the finish. No screens, truck or camera.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/Wall.h"
#include "game/scene/FlowBuilder.h"
#include "game/scene/LevelBuilderScene.h"
#include "game/scene/LevelPatternsBuilder.h"
#include "support/SourceAssets.h"

namespace level_testing {

inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(testing_support::SourceAssetsFolder() + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// levels.toml text that plays one test pattern (zone names quoted and comma separated).
inline std::string TestPatternLevels(const std::string& zones) {
    return "usedPatternType = \"TestPattern\"\ntestBuildPattern = [" + zones + "]\nbuildPatterns = [[]]\n";
}

// Positions built by adding steps carry float rounding; this compares within `tolerance` units.
inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), engine::Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class LevelScene {
public:
    // Empty texts: the authored files. A scene text may be the authored one with additions
    // appended; toml++ rejects a key defined twice, so replace a value with `Replace`.
    explicit LevelScene(std::string levelsText = {}, std::string sceneText = {}, std::uint64_t seed = 1)
        : sceneRoot(Parse(sceneText.empty() ? ReadAsset("scene.toml") : sceneText, "scene.toml")),
          levelsRoot(Parse(levelsText.empty() ? ReadAsset("levels.toml") : levelsText, "levels.toml")),
          config(sceneRoot, "scene.toml"),
          levels(levelsRoot, "levels.toml"),
          ctx{scene, assets, config, levels, {}} {
        engine::Random::Global().Seed(seed);
        game::Wall::sign = 1;  // as the game flow's initial setup leaves it
        game::BuildFlowManagers(ctx);
        game::BuildLevelPatterns(ctx);
        engine::GameObject& rig = scene.CreateObject("Effects and Camera");
        ctx.links.effectManager = &rig.AddComponent<game::EffectManager>();
        ctx.links.cameraHolder = &rig.AddComponent<game::CameraHolder>();
        game::BuildLevel(ctx);
        if (!config.ok()) throw std::runtime_error(config.error());
        if (!levels.ok()) throw std::runtime_error(levels.error());
        game::GameManager::instance = ctx.links.gameManager;
        game::GameSettings::instance = ctx.links.gameSettings;
        game::EffectManager::instance = ctx.links.effectManager;
        game::CameraHolder::instance = ctx.links.cameraHolder;
        flow().level = ctx.links.level;
        flow().buildPatterns = ctx.links.buildPatterns;
        flow().allGameColors = ctx.links.gameColors;
        if (const toml::table* pools = sceneRoot["pools"].as_table())
            for (const auto& [name, size] : *pools)
                if (scene.pool.HasPool(name.str())) scene.pool.CreatePool(name.str(), size.value_or(0));
    }
    ~LevelScene() {
        game::GameManager::instance = nullptr;
        game::GameSettings::instance = nullptr;
        game::EffectManager::instance = nullptr;
        game::CameraHolder::instance = nullptr;
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    // Replaces the first line starting with `key =` in `text`.
    static std::string Replace(std::string text, const std::string& key, const std::string& value) {
        const std::size_t at = text.find("\n" + key + " =");
        if (at == std::string::npos) throw std::runtime_error("no key " + key);
        const std::size_t end = text.find('\n', at + 1);
        return text.replace(at + 1, end - at - 1, key + " = " + value);
    }

    game::Level& level() { return *ctx.links.level; }
    game::GameManager& flow() { return *ctx.links.gameManager; }
    game::EffectManager& effects() { return *ctx.links.effectManager; }
    const std::vector<game::GameColor*>& colors() const { return ctx.links.gameColors; }

    // What a switch to the main menu does to the level: a start colour, then Initialize.
    void Prepare(game::GameColor* startColor) {
        level().lastColor = startColor;
        level().Initialize();
    }
    void Prepare() { Prepare(colors().front()); }
    // Builds zones until the finish area exists.
    void BuildToFinish() {
        for (int guard = 0; level().lastZoneType != game::Level::ZoneType::FinishZone && guard < 10000; ++guard)
            level().BuildNextZone();
    }

    template <class T>
    std::vector<T*> Placed() {
        std::vector<T*> out;
        for (game::LevelObject* object : level().levelObjects)
            if (auto* t = dynamic_cast<T*>(object)) out.push_back(t);
        return out;
    }

    game::GameAssets assets;  // before the scene: it must outlive it
    engine::Scene scene;
    engine::PhysicsWorld physics{scene};

private:
    static toml::table Parse(const std::string& text, const char* name) {
        toml::parse_result result = toml::parse(text, std::string_view(name));
        if (!result) throw std::runtime_error(std::string(name) + " does not parse: " + std::string(result.error().description()));
        return std::move(result).table();
    }

    toml::table sceneRoot;
    toml::table levelsRoot;
    game::ConfigReader config;
    game::ConfigReader levels;
    game::GameSceneContext ctx;
};

}  // namespace level_testing
