// What the player sees the flow do around a level: the prompt at the speed arrows, the camera
// handing over to the multiplier zones after the final crash, the way back to the menu putting
// time, camera and confetti back, the menu's fade-in, the road built ahead one zone per check,
// the stored level number choosing the level that is built, and the notices of a lost level.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/camera/CameraHolder.h"
#include "game/effects/EffectManager.h"
#include "game/level/Level.h"
#include "game/level/LevelBuildPattern.h"
#include "game/truck/TruckDriving.h"
#include "game/ui/InGameUI.h"
#include "game/ui/UI.h"

using game::CameraHolder;
using game::GameManager;
using game::Player;
using game::UI;
using State = GameManager::ApplicationState;
using testing_support::TestGame;
using namespace truck_testing;

namespace {

bool Shown(const engine::GameObject* object) { return object->activeInHierarchy(); }

// Taps every other frame: far quicker than the gauge drains.
void Tap(TestGame& game) {
    game.Press(270, 700);
    game.Frames(1);
    game.Release();
    game.Frames(1);
}

// The finish area built just ahead of the truck on an emptied road, as the level builds it
// after its last zone.
void BuildFinishAhead(TestGame& game) {
    game::Level& level = *game.links().level;
    for (game::LevelObject* object : level.levelObjects) object->gameObject().SetActive(false);
    game::LevelBuildPattern& pattern = *level.buildPattern;
    pattern.counter = static_cast<int>(pattern.ZonesForBuild().size()) - 1;
    level.lastBuiltZ = TruckOf(game).transform().position().z;
    level.BuildNextZone();
    ASSERT_EQ(level.lastZoneType, game::Level::ZoneType::FinishZone);
}

// The text the player reads on a prompt: the labels under its object.
std::string TextOn(engine::GameObject& object) {
    std::vector<engine::TextLabel*> labels;
    object.GetComponentsInChildren(labels);
    std::string text;
    for (const engine::TextLabel* label : labels) text += label->text;
    return text;
}

}  // namespace

TEST(FlowWiring, TheFinishRunShowsItsPromptAndTheCrashHandsTheCameraToTheZones) {
    TestGame game;
    GameManager& flow = game.gameManager();
    Player& truck = StartLevel(game);
    game::InGameUI& display = *UI::inGameUI;
    BuildFinishAhead(game);
    game::Level& level = *game.links().level;
    ASSERT_TRUE(Shown(level.finishLabel));

    ASSERT_TRUE(RunUntil(game, [&] { return truck.state == Player::State::FinalAcceleration; }));
    EXPECT_TRUE(Shown(display.tapFast));
    EXPECT_EQ(TextOn(*display.tapFast), "TAP FAST!");
    EXPECT_TRUE(Shown(&display.accelerationSlider->gameObject()));

    ASSERT_TRUE(RunUntil(game, [&] {
        Tap(game);
        return truck.state == Player::State::Done;
    }));
    const double crash = game.scene().time.time;
    CameraHolder& rig = *CameraHolder::instance;
    EXPECT_FALSE(Shown(display.tapFast));
    EXPECT_FALSE(Shown(&display.accelerationSlider->gameObject()));
    EXPECT_FALSE(Shown(level.finishLabel));
    EXPECT_EQ(rig.state, CameraHolder::State::Stand);
    EXPECT_EQ(rig.transform().parent(), nullptr) << "the rig no longer rides with the truck";

    // One second of game time later (slowed by the crash) it glides after the zones.
    while (game.scene().time.time < crash + 0.9) game.Frames(1);
    EXPECT_EQ(rig.state, CameraHolder::State::Stand);
    while (game.scene().time.time < crash + 1.05) game.Frames(1);
    EXPECT_EQ(rig.state, CameraHolder::State::FollowMultiplierZone);
    EXPECT_EQ(flow.state, State::Gameplay);

    // The menu switch puts the rig back under the truck, time back to its pace.
    flow.SwitchToMainMenu();
    EXPECT_EQ(rig.state, CameraHolder::State::None);
    EXPECT_EQ(rig.transform().parent(), truck.camRotator);
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 1);
}

// A switch to the menu in the middle of the slow motion: its rise is cancelled with the other
// tweens and time runs at its own pace at once and from then on.
TEST(FlowWiring, TheMenuSwitchEndsTheSlowMotion) {
    TestGame game;
    StartLevel(game);
    game.gameManager().SwitchToBoxFlyingStage();
    game.GameSeconds(0.2f);
    ASSERT_LT(game.scene().time.timeScale, 0.9f);
    game.gameManager().SwitchToMainMenu();
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 1);
    game.Seconds(1);
    EXPECT_FLOAT_EQ(game.scene().time.timeScale, 1);
}

TEST(FlowWiring, TheWayBackToTheMenuStopsAndHidesTheRecordConfetti) {
    TestGame game;
    GameManager& flow = game.gameManager();
    StartLevel(game);
    engine::ParticleSystem& confetti = *game::EffectManager::instance->confetti;
    flow.newRecord = true;
    UI::inGameUI->ShowResultPanel();
    game.Seconds(0.5f);
    ASSERT_TRUE(Shown(&confetti.gameObject()));
    ASSERT_TRUE(confetti.isPlaying());

    flow.SwitchToMainMenuAfterGame();
    game.GameSeconds(0.4f);
    ASSERT_EQ(flow.state, State::Menu);
    EXPECT_FALSE(Shown(&confetti.gameObject()));
    EXPECT_FALSE(confetti.isPlaying());
}

// The fader goes from black to clear in 0.15 s, evenly: at a fifth of a second into a longer
// fade it would still be mostly black.
TEST(FlowWiring, TheMenuFadesInOverPointOneFiveSeconds) {
    TestGame game;
    game.gameManager().SwitchToMainMenu();
    EXPECT_FLOAT_EQ(UI::fader->color.a, 1);
    game.Frames(3);  // 0.05 s
    EXPECT_NEAR(UI::fader->color.a, 1 - 0.05f / 0.15f, 0.02f);
    game.Frames(6);  // 0.15 s
    EXPECT_NEAR(UI::fader->color.a, 0, 1e-3f);
    EXPECT_TRUE(Shown(&UI::fader->gameObject())) << "clear, but still there";
}

// With the built road far behind the truck every check adds a zone, one at a time, a quarter
// of a second of game time apart.
TEST(FlowWiring, TheRoadGrowsByOneZonePerCheckEveryQuarterSecond) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    std::string zones;
    for (int i = 0; i < 30; ++i) zones += std::string(i ? ", " : "") + "\"OneRow\"";
    TestGame::Options options;
    options.levelsFile = folder + "/levels.toml";
    std::ofstream(options.levelsFile) << "usedPatternType = \"TestPattern\"\ntestBuildPattern = [" << zones
                                      << "]\nbuildPatterns = [[]]\n";
    TestGame game(options);
    StartLevel(game);
    game::Level& level = *game.links().level;
    level.lastBuiltZ = -300;  // the next zones go behind the truck, out of its way
    game::LevelBuildPattern& pattern = *level.buildPattern;

    std::vector<std::pair<double, int>> builds;  // game time, zones added by that frame
    int counter = pattern.counter;
    while (static_cast<int>(builds.size()) < 4) {
        game.Frames(1);
        if (pattern.counter != counter) builds.emplace_back(game.scene().time.time, pattern.counter - counter);
        counter = pattern.counter;
        ASSERT_LT(game.scene().time.time, 5.0) << "zones stopped coming";
    }
    for (std::size_t i = 0; i < builds.size(); ++i) {
        EXPECT_EQ(builds[i].second, 1) << "check " << i;
        if (i == 0) continue;
        const double gap = builds[i].first - builds[i - 1].first;
        EXPECT_GT(gap, 0.25 - 1e-3) << "check " << i;
        EXPECT_LT(gap, 0.25 + TestGame::kFrame + 1e-3) << "check " << i;
    }
    testing_support::RemoveFolder(folder);
}

TEST(FlowWiring, AStoredLevelNumberBuildsItsOwnPattern) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    TestGame::Options options;
    options.dataFolder = folder;
    std::size_t patterns = 0;
    {
        options.start = false;
        TestGame unstarted(options);
        patterns = unstarted.links().buildPatterns.size();
    }
    ASSERT_GE(patterns, 2u);
    for (const std::size_t stored : {std::size_t{1}, patterns - 1}) {
        testing_support::WritePreferencesFile(folder, "LevelIndex = " + std::to_string(stored) + "\n");
        TestGame game(options);
        game.Start();
        EXPECT_EQ(game.gameManager().level->buildPattern, game.links().buildPatterns[stored])
            << "stored level index " << stored;
    }
    testing_support::RemoveFolder(folder);
}

// A lost level: the try-again notice at once, the continue controls 1.75 s of game time later,
// and neither badge nor confetti.
TEST(FlowWiring, ADefeatShowsTryAgainAtOnceAndTheContinueControlsLater) {
    TestGame game;
    StartLevel(game);
    game::InGameUI& display = *UI::inGameUI;
    game.gameManager().FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
    EXPECT_TRUE(Shown(display.tryAgain));
    EXPECT_FALSE(Shown(display.continueButton));
    game.GameSeconds(1.65f);
    EXPECT_FALSE(Shown(display.continueButton));
    EXPECT_FALSE(Shown(display.tapToContinue));
    game.GameSeconds(0.15f);
    EXPECT_TRUE(Shown(display.continueButton));
    EXPECT_TRUE(Shown(display.tapToContinue));
    EXPECT_TRUE(Shown(display.tryAgain));
    EXPECT_FALSE(Shown(display.newRecordLabel));
    EXPECT_FALSE(Shown(&game::EffectManager::instance->confetti->gameObject()));
}
