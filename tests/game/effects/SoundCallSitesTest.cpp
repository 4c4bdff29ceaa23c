// Every moment of the game that makes a sound, in the real authored scene: which clip is heard,
// how loud, and whether its pitch wanders. Each case silences the effect sources, does what the
// player (or the flow) does, and reads back what the sources are playing.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/ColorChanger.h"
#include "game/level/Wall.h"
#include "game/truck/TruckDriving.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SecretMenuButton.h"
#include "game/ui/UI.h"

using game::GameManager;
using game::Player;
using game::SoundManager;
using game::UI;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

// A copy of what one effect source was doing when it was read, so the checks work on values that
// later frames cannot change.
struct Heard {
    const engine::AudioClip* clip;
    float volume, pitch;
};

// A stopped source may still hold its last clip, so playing is the test here and not whether a
// clip is set.
std::vector<Heard> PlayingEffects() {
    std::vector<Heard> heard;
    for (const engine::AudioSource* s : EffectSources())
        if (s->isPlaying()) heard.push_back({s->clip(), s->volume(), s->pitch()});
    return heard;
}

// Whatever the scene or the level start left playing would otherwise be read back as part of the
// moment.
void Silence() {
    for (engine::AudioSource* s : EffectSources()) s->Stop();
}

// Keeps the truck's x so the object lies in its path, and puts it at height 0 whatever the truck's
// own height is.
engine::Vec3 Ahead(TestGame& game, float ahead) {
    const engine::Vec3 p = TruckOf(game).transform().position();
    return {p.x, 0, p.z + ahead};
}

// The clip is given in one of two ways: an id of 0 or more goes through ClipOfSound and leaves the
// function null, while -1 needs a function, which is called without a null check.
struct Case {
    const char* moment;
    int id;                                 // -1: a named clip
    const engine::AudioClip* (*named)();    // the named clip when id is -1
    float volume;
    bool randomPitch;
    bool levelRunning;                      // the level is started before the moment
    std::function<void(TestGame&)> happen;
};

// These are functions and not clips because the table is filled before a game exists, and the
// instance can be asked for its clips only once one does.
const engine::AudioClip* MagicSmall() { return SoundManager::instance->soundMagicSmall(); }
const engine::AudioClip* MagicBig() { return SoundManager::instance->soundMagicBig(); }

}  // namespace

TEST(SoundCallSites, EachMomentPlaysItsClipAtItsVolumeAndPitch) {
    const Case cases[] = {
        {"a level starts", 0, nullptr, 1, false, false,
         [](TestGame& game) {
             // Starting the level is itself the moment here, so this case leaves levelRunning
             // false.
             game.gameManager().StartGame();
             game.Frames(1);
         }},
        {"a box of the truck's colour", 1, nullptr, 0.3f, true, true,
         [](TestGame& game) { TruckOf(game).OnTriggerContact(*RoadBox(game, Ahead(game, 30)).coll); }},
        {"a box of another colour", 2, nullptr, 0.3f, true, true,
         [](TestGame& game) { TruckOf(game).OnTriggerContact(*RoadBox(game, Ahead(game, 30), OtherColor(game)).coll); }},
        {"a colour gate", 3, nullptr, 1, false, true,
         [](TestGame& game) {
             game::ColorChanger& gate = game.TakeFromPool<game::ColorChanger>("ColorChanger");
             gate.ApplyGameColor(OtherColor(game));
             // The contact is handed straight to the truck, so the gate needs no placing on the
             // road and no physics step has to run.
             TruckOf(game).OnTriggerContact(*gate.gameObject().GetComponent<engine::BoxCollider>());
         }},
        {"the final score counts up", 4, nullptr, 0.4f, true, true,
         [](TestGame&) { UI::inGameUI->AnimateMultiplierCounting(); }},
        {"the truck runs into a wall", 5, nullptr, 1, true, true,
         [](TestGame& game) {
             game.TakeFromPool<game::Wall>("Wall").transform().SetPosition(Ahead(game, 3.5f));
             // The truck really drives into this wall. The loop ends as soon as play stops and
             // gives up after 100 steps.
             for (int i = 0; i < 100 && game.gameManager().state == GameManager::ApplicationState::Gameplay; ++i)
                 game.Steps(1);
             // Tells a truck that never hit the wall from a hit without sound. A failed assertion
             // leaves just this lambda, so the checks after the call still run.
             ASSERT_EQ(game.gameManager().state, GameManager::ApplicationState::Defeat);
         }},
        {"the final crash", 6, nullptr, 0.25f, false, true,
         [](TestGame& game) { game.gameManager().SwitchToBoxFlyingStage(); }},
        {"the game is paused", -1, MagicSmall, 1, false, true,
         [](TestGame& game) { game.gameManager().PauseGame(); }},
        {"the debug menu opens", -1, MagicSmall, 1, false, false,
         [](TestGame&) {
             UI::mainMenu->gameObject().FindChild("SecretMenuButton")->GetComponent<game::SecretMenuButton>()->OpenDebugMenu();
         }},
        {"a new record is shown", -1, MagicBig, 1, false, true,
         [](TestGame& game) {
             game.gameManager().newRecord = true;
             UI::inGameUI->ShowResultPanel();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // A new game for each case keeps one moment's pooled objects, state and sounds out of the
        // next.
        TestGame game;
        if (c.levelRunning) StartLevel(game);
        const engine::AudioClip* expected = c.id >= 0 ? ClipOfSound(c.id) : c.named();
        ASSERT_NE(expected, nullptr);
        // Has to come after the level start, whose sounds it removes, and before the moment, whose
        // sounds it must keep.
        Silence();
        c.happen(game);

        const std::vector<Heard> heard = PlayingEffects();
        int matches = 0;
        for (const Heard& h : heard) {
            // Other effects may sound at the same time; they are passed over here and show up in
            // the count of the final message.
            if (h.clip != expected) continue;
            ++matches;
            EXPECT_FLOAT_EQ(h.volume, c.volume);
            if (c.randomPitch) {
                EXPECT_NE(h.pitch, 1.0f) << "the pitch wanders";
                // The small slack covers float rounding: 1.1f - 1 gives about 0.10000002, a little
                // more than 0.1f.
                EXPECT_LE(std::fabs(h.pitch - 1), 0.1f + 1e-6f);
            } else {
                EXPECT_EQ(h.pitch, 1.0f);
            }
        }
        // Zero matches means the moment was silent or played another clip, and two would mean that
        // it set off its sound twice.
        EXPECT_EQ(matches, 1) << heard.size() << " effects playing, none or several of them the expected clip";
    }
}
