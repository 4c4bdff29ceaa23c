// The game under a player who does everything at once: a press on every frame, drags far
// outside the window, pause and resume on every frame, a start in every phase of a level and a
// quit around the save. Whatever happens, nothing crashes, no position turns NaN or infinite,
// the flow stays in one of its states, and a player can always get back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// What must hold after every frame, whatever the input: empty, or what is wrong.
std::string Unsound(TestGame& game) {
    const GameManager& flow = game.gameManager();
    if (const int bad = game::SoakMonitor::CountNonFinitePositions(game.scene()))
        return std::to_string(bad) + " non-finite position(s)";
    if (flow.state < State::Menu || flow.state > State::Defeat)
        return "state " + std::to_string(static_cast<int>(flow.state));
    const float scale = game.scene().time.timeScale;
    if (!(scale == 0 || (scale >= 0.1f && scale <= 1))) return "time scale " + std::to_string(scale);
    if (Paused() != (scale == 0)) return Paused() ? "paused with time running" : "time stopped without the pause screen";
    return {};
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
    EXPECT_EQ(Unsound(game), "") << when << ", back at the main menu";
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
        EXPECT_EQ(Unsound(game), "") << phase.name;
        EXPECT_TRUE(PlayUntil(game, "greedy", LevelEnded)) << phase.name << ": the level started there never ended";
        EXPECT_EQ(Unsound(game), "") << phase.name << ", level ended";
        ExpectBackAtMainMenu(game, phase.name);
    }
}

// The platform delivers at most one press edge per frame, so a thousand presses a second reach
// the game as a press and a release in every frame, wherever the finger lands: on the controls,
// anywhere in the window, or far outside it (a drag the window captured). Between taps the
// finger is sometimes held and dragged to the far ends. Through menus, levels, pauses, results
// and returns, every frame must stay sound.
TEST(FranticInput, PressesEveryFrameAnywhereKeepEveryFrameSound) {
    const float far[] = {-kHuge, -1e9f, -1e6f, -5000, 5000, 1e6f, 1e9f, kHuge};
    TestGame game;
    engine::Random random(42);
    engine::Scene& scene = game.scene();
    const auto somewhere = [&] {
        const bool outside = random.Range(0, 3) == 0;
        const auto pick = [&](int size) {
            return outside ? far[random.Range(0, 8)] : random.Range(0.0f, static_cast<float>(size));
        };
        return engine::Vec2{pick(scene.display.width), pick(scene.display.height)};
    };
    int levelsStarted = 0, levelsEnded = 0;
    State last = game.gameManager().state;
    for (int frame = 0; frame < 180 * 60; ++frame) {
        const engine::Vec2 at = somewhere();
        if (random.Range(0, 4) == 0) {
            game.Press(at.x, at.y);  // held on, dragged wherever the next frames take it
            game.Drag(somewhere().x, somewhere().y);
        } else {
            game.Press(at.x, at.y);
            game.Release();
        }
        game.Frames(1);
        const State state = game.gameManager().state;
        if (state != last && state == State::Gameplay) ++levelsStarted;
        if (state != last && (state == State::Victory || state == State::Defeat)) ++levelsEnded;
        last = state;
        ASSERT_EQ(Unsound(game), "") << "frame " << frame;
    }
    // Taps land on the pause control now and then, and as often on the way back to the menu as
    // on resume, so most levels are left before they end: how many end depends on the layout.
    EXPECT_GE(levelsStarted, 3) << "the taps should have started and left several levels";
    EXPECT_GE(levelsEnded, 1) << "and let at least one end on its own";
    ExpectBackAtMainMenu(game, "after the frantic taps");
}

// Pause and resume on every frame, in the three ways a player or the platform can ask for them,
// while the greedy bot plays a whole level: it still ends, through its finish run and flight,
// and time runs normally afterwards.
TEST(FranticInput, PauseAndResumeEveryFrameStillLetsTheLevelEnd) {
    struct Way {
        const char* name;
        std::function<void(TestGame&, int frame)> beforeFrame;
    };
    const Way ways[] = {
        {"escape key every frame", [](TestGame& game, int) {
             game.scene().input.PressKey(engine::Key::Escape);
             game.scene().input.ReleaseKey(engine::Key::Escape);
         }},
        {"pause and resume calls in one frame", [](TestGame& game, int) {
             game.gameManager().PauseGame();
             game.gameManager().ResumeGame();
         }},
        // A press on one frame and its release on the next make a click.
        {"pause and resume buttons", [](TestGame& game, int frame) {
             if (game.gameManager().state != State::Gameplay) return;
             const engine::GameObject& button = *game.scene().Find(Paused() ? "ResumeButton" : "PauseButton");
             if (frame % 2 == 0) game.Press(CentreOf(button).x, CentreOf(button).y);
             else game.Release();
         }},
    };
    for (const Way& way : ways) {
        TestGame game;
        StartLevel(game);
        std::unique_ptr<game::Bot> bot = game::Bot::Make("greedy");
        bool flew = false;
        const double end = game.scene().time.unscaledTime + 3 * kLevelLimit;
        for (int frame = 0; !LevelEnded(game.gameManager()); ++frame) {
            ASSERT_LT(game.scene().time.unscaledTime, end) << way.name << ": the level never ended";
            if (!Paused()) bot->Drive(game.scene());
            way.beforeFrame(game, frame);
            game.Frames(1);
            flew = flew || game.gameManager().gameplayStage == Stage::FlyingBoxes;
            ASSERT_EQ(Unsound(game), "") << way.name << ", frame " << frame;
        }
        EXPECT_TRUE(flew) << way.name;
        if (Paused()) game.gameManager().ResumeGame();
        ExpectBackAtMainMenu(game, way.name);
    }
}

// A quit (the platform's quit request, a closed tab) around the save a victory ends with: the
// progress is on disk after it, whether the quit's own save or the sequence's came first, and
// a data folder that cannot be written costs one message and nothing else. The game goes on
// after the quit's save, as a platform that quits late does, and still comes back to the menu.
TEST(FranticInput, QuitAroundTheVictorySaveKeepsTheProgress) {
    struct Moment {
        const char* name;
        std::function<void(TestGame&)> wait;
        bool folderWritable = true;
    };
    const auto stored = [](const TestGame& game) {
        engine::Preferences prefs;
        prefs.SetFolder(game.dataFolder());
        prefs.Load();
        return prefs;
    };
    const Moment moments[] = {
        {"in the victory sequence, before its save", [](TestGame& game) { game.GameSeconds(2); }},
        {"in the frame of the save", [&stored](TestGame& game) {
             while (!stored(game).HasKey("LevelIndex")) game.Frames(1);
         }},
        {"in the fade back to the menu", [](TestGame& game) {
             game.GameSeconds(5.1f);
             game.gameManager().SwitchToMainMenuAfterGame();
             game.Frames(5);
         }},
        {"with a data folder that cannot be written", [](TestGame& game) { game.GameSeconds(4.9f); }, false},
    };
    for (const Moment& moment : moments) {
        TestGame game;
        StartLevel(game);
        GameManager& flow = game.gameManager();
        flow.scores = 21;
        flow.FinishWithVictory();
        if (!moment.folderWritable) {
            // A file where the folder was: nothing can be made in it, even by a privileged user.
            testing_support::RemoveFolder(game.dataFolder());
            std::ofstream(game.dataFolder()) << "not a folder";
        }
        moment.wait(game);
        game.log().Clear();
        game.scene().Quit();
        game.Seconds(6);  // the rest of the sequence, its own save included
        if (moment.folderWritable) {
            const engine::Preferences prefs = stored(game);
            EXPECT_EQ(prefs.FindInt("LevelIndex"), 1) << moment.name;
            EXPECT_EQ(prefs.FindInt("HighScores"), 21) << moment.name;
            EXPECT_TRUE(game.log().Lines().empty()) << moment.name << ": " << game.log().Lines()[0].text;
        } else {
            EXPECT_EQ(game.log().Lines().size(), 1u) << moment.name;
            std::filesystem::remove(game.dataFolder());
        }
        ExpectBackAtMainMenu(game, moment.name);
        EXPECT_EQ(flow.levelIndex, 1) << moment.name;
    }
}
