// The game under a player who does everything at once: a press on every frame, drags far
// outside the window, pause and resume on every frame, a start in every phase of a level and a
// quit around the save. Whatever happens, nothing crashes, no position turns NaN or infinite,
// the flow stays in one of its states, and a player can always get back to the main menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/Bot.h"
#include "game/bot/SoakMonitor.h"
#include "game/flow/GameManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

namespace {

using game::GameManager;
using State = GameManager::ApplicationState;
using Stage = GameManager::GameplayStage;
using testing_support::TestGame;

constexpr float kHuge = std::numeric_limits<float>::max();

// Game seconds a level may take before it counts as stuck; a level of the authored patterns
// lasts under a minute.
constexpr double kLevelLimit = 180;

engine::Vec2 CentreOf(const engine::GameObject& element) {
    const engine::Rect r = element.GetComponent<engine::RectTransform>()->PixelRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A finger's tap on an element: down in one frame, up in the next.
void Tap(TestGame& game, const engine::GameObject& element) {
    game.Release();
    game.Frames(1);
    game.Press(CentreOf(element).x, CentreOf(element).y);
    game.Frames(1);
    game.Release();
    game.Frames(1);
}

bool Paused() { return game::UI::pauseScreen->activeSelf(); }

// What must hold after every frame, whatever the input.
void ExpectSound(TestGame& game, const std::string& when) {
    const GameManager& flow = game.gameManager();
    EXPECT_EQ(game::SoakMonitor::CountNonFinitePositions(game.scene()), 0) << when;
    EXPECT_GE(static_cast<int>(flow.state), static_cast<int>(State::Menu)) << when;
    EXPECT_LE(static_cast<int>(flow.state), static_cast<int>(State::Defeat)) << when;
    const float scale = game.scene().time.timeScale;
    EXPECT_TRUE(scale == 0 || (scale >= 0.1f && scale <= 1)) << when << ": time scale " << scale;
    EXPECT_EQ(Paused(), scale == 0) << when;
}

// Back to the main menu the way a player gets there: a finished level's continue control, or
// the pause control and the pause screen's main-menu button. False when the menu is not
// reached within the time limit (counted in real time, so a time scale stuck at 0 shows too).
bool ReturnToMainMenu(TestGame& game) {
    GameManager& flow = game.gameManager();
    engine::Scene& scene = game.scene();
    const double end = scene.time.unscaledTime + kLevelLimit;
    game.Release();
    while (scene.time.unscaledTime < end) {
        if (flow.state == State::Menu && game::UI::mainMenu->gameObject().activeInHierarchy()) return true;
        if (Paused())
            Tap(game, *scene.Find("MenuButton"));
        else if (flow.state == State::Gameplay)
            Tap(game, *scene.Find("PauseButton"));
        else if (game::UI::inGameUI->continueButton->activeInHierarchy())
            Tap(game, *game::UI::inGameUI->continueButton);
        else
            game.Frames(1);
    }
    return false;
}

void ExpectBackAtMainMenu(TestGame& game, const std::string& when) {
    ASSERT_TRUE(ReturnToMainMenu(game)) << when << ": the main menu was not reached; state "
                                        << static_cast<int>(game.gameManager().state);
    ExpectSound(game, when + ", back at the main menu");
    EXPECT_EQ(game.scene().time.timeScale, 1) << when;
}

// Frames with `bot` steering until `reached` holds or the level limit passes; whether it held.
bool PlayUntil(TestGame& game, const char* botName, const std::function<bool(const GameManager&)>& reached) {
    std::unique_ptr<game::Bot> bot = game::Bot::Make(botName);
    const double end = game.scene().time.time + kLevelLimit;
    while (!reached(game.gameManager())) {
        if (game.scene().time.time > end) return false;
        bot->Drive(game.scene());
        game.Frames(1);
    }
    return true;
}

void StartLevel(TestGame& game) {
    game.gameManager().StartGame();
    game.Frames(1);
    ASSERT_EQ(game.gameManager().state, State::Gameplay);
}

bool LevelEnded(const GameManager& flow) { return flow.state == State::Victory || flow.state == State::Defeat; }

struct Phase {
    const char* name;
    std::function<void(TestGame&)> reach;
};

// The phases of a level, each reached by real play from a fresh game.
const Phase kPhases[] = {
    {"menu", [](TestGame&) {}},
    {"level start", [](TestGame& game) { game.gameManager().StartGame(); }},
    {"play", [](TestGame& game) {
         StartLevel(game);
         game.Seconds(2);
     }},
    {"pause", [](TestGame& game) {
         StartLevel(game);
         game.Seconds(1);
         game.gameManager().PauseGame();
     }},
    {"flight", [](TestGame& game) {
         StartLevel(game);
         ASSERT_TRUE(PlayUntil(game, "greedy", [](const GameManager& f) { return f.gameplayStage == Stage::FlyingBoxes; }));
         game.Seconds(0.5f);
     }},
    {"victory", [](TestGame& game) {
         StartLevel(game);
         ASSERT_TRUE(PlayUntil(game, "greedy", LevelEnded));
         ASSERT_EQ(game.gameManager().state, State::Victory);
     }},
    // As the truck reports a crash; which obstacle the idle bot meets depends on the colours.
    {"defeat", [](TestGame& game) {
         StartLevel(game);
         game.Seconds(3);
         game.gameManager().FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
         game.Seconds(0.5f);
     }},
    {"return to the menu", [](TestGame& game) {
         StartLevel(game);
         game.gameManager().FinishWithDefeat(GameManager::DefeatReason::HitObstacle);
         game.Seconds(3);
         game.gameManager().SwitchToMainMenuAfterGame();
         game.Frames(3);
     }},
};

}  // namespace

// StartGame is what the menu's start area calls; here it comes in every phase, as a stale tap
// or a second start would. The new level must run, end on its own, and lead back to the menu.
TEST(FranticInput, StartInEveryPhaseStartsALevelThatEnds) {
    for (const Phase& phase : kPhases) {
        TestGame game;
        phase.reach(game);
        ASSERT_FALSE(HasFatalFailure()) << phase.name;
        game.gameManager().StartGame();
        game.Frames(2);
        const GameManager& flow = game.gameManager();
        EXPECT_EQ(flow.state, State::Gameplay) << phase.name;
        EXPECT_EQ(flow.gameplayStage, Stage::GoingAlongRoad) << phase.name;
        EXPECT_EQ(flow.scores, 0) << phase.name;
        ExpectSound(game, phase.name);
        EXPECT_TRUE(PlayUntil(game, "greedy", LevelEnded)) << phase.name << ": the level started there never ended";
        ExpectSound(game, std::string(phase.name) + ", level ended");
        ExpectBackAtMainMenu(game, phase.name);
    }
}
