// Shared steps of the truck tests: the real authored game, a level started, and the truck's
// own values read back. The truck stands at the origin facing +z; the level's first row of
// boxes begins at z = 10, so the road just in front of the truck is free for a test's objects.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Toml.h"
#include "engine/physics/RigidBody.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/level/Box.h"
#include "game/level/GameColor.h"
#include "game/scene/ConfigReader.h"
#include "game/truck/Player.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace truck_testing {

inline game::Player& TruckOf(testing_support::TestGame& game) { return *game.links().player; }

// StartGame, then the frame that sets the truck rolling: the state is Gameplay and the truck Moving.
inline game::Player& StartLevel(testing_support::TestGame& game) {
    game.gameManager().StartGame();
    game.Frames(1);
    game::Player& truck = TruckOf(game);
    EXPECT_EQ(game.gameManager().state, game::GameManager::ApplicationState::Gameplay);
    EXPECT_EQ(truck.state, game::Player::State::Moving);
    return truck;
}

// One frame that runs exactly one physics step; its FrameUpdate comes after the step, and the
// next frame's input starts fresh.
inline void StepFrame(testing_support::TestGame& game) {
    game.scene().Frame(game.scene().time.fixedDeltaTime);
    game.scene().input.BeginFrame();
}

// A number of the authored [truck] table, as the builder read it.
inline float Authored(const std::string& key) {
    static const toml::table root = toml::parse_file(testing_support::SourceAssetsFolder() + "/scene.toml").table();
    game::ConfigReader reader(root, "scene.toml");
    const float value = reader.Float("truck." + key);
    EXPECT_TRUE(reader.ok()) << reader.error();
    return value;
}

// A game colour other than the truck's.
inline game::GameColor* OtherColor(testing_support::TestGame& game) {
    for (game::GameColor* color : game.links().gameColors)
        if (color != TruckOf(game).gameColor) return color;
    ADD_FAILURE() << "only one game colour";
    return nullptr;
}

// A box lying on the road as the level lays them, in the truck's colour unless told.
inline game::Box& RoadBox(testing_support::TestGame& game, engine::Vec3 position,
                          game::GameColor* color = nullptr) {
    game::Box& box = game.TakeFromPool<game::Box>("Box");
    box.transform().SetPosition(position);
    box.ApplyGameColor(color ? color : TruckOf(game).gameColor);
    box.InitializeOnGround();
    return box;
}

// Frames until `done()` holds; false when `seconds` of game time pass first.
template <class Done>
bool RunUntil(testing_support::TestGame& game, Done done, float seconds = 3) {
    const double end = game.scene().time.time + seconds;
    while (!done()) {
        if (game.scene().time.time > end) return false;
        game.Frames(1);
    }
    return true;
}

// The one-shot sources of the sound manager (the music's own source left out).
inline std::vector<engine::AudioSource*> EffectSources() {
    game::SoundManager& sound = *game::SoundManager::instance;
    std::vector<engine::AudioSource*> sources;
    sound.gameObject().GetComponentsInChildren(sources);
    std::erase(sources, sound.musicAS);
    return sources;
}

// The clip behind a sound id, found by playing it once; every effect source is stopped after.
inline const engine::AudioClip* ClipOfSound(int id) {
    const std::vector<engine::AudioSource*> sources = EffectSources();
    for (engine::AudioSource* s : sources) s->Stop();
    game::SoundManager::instance->PlaySound(id);
    const engine::AudioClip* clip = nullptr;
    for (engine::AudioSource* s : sources)
        if (s->isPlaying()) clip = s->clip();
    for (engine::AudioSource* s : sources) s->Stop();
    EXPECT_NE(clip, nullptr) << "sound id " << id;
    return clip;
}

inline bool SoundPlaying(const engine::AudioClip* clip) {
    for (const engine::AudioSource* s : EffectSources())
        if (s->isPlaying() && s->clip() == clip) return true;
    return false;
}

inline engine::Vec3 Velocity(const game::Player& truck) { return truck.rb->velocity(); }

inline void SetLateralVelocity(game::Player& truck, float vx) {
    const engine::Vec3 v = truck.rb->velocity();
    truck.rb->SetVelocity({vx, v.y, v.z});
}

}  // namespace truck_testing
