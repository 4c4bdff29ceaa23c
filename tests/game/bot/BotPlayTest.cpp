// Whole levels played by the bots through the real flow: the menu tap, the level with real
// physics, the result, the continue tap and the next menu.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/bot/Bot.h"
#include "game/bot/BotPlayer.h"
#include "game/bot/ResultWatcher.h"
#include "game/flow/GameManager.h"
#include "game/level/Box.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/Wall.h"
#include "game/truck/Player.h"
#include "support/TestGame.h"

namespace {

using game::GameManager;
using testing_support::TestGame;

// Plays until `levels` levels have ended, or fails after `limit` seconds of game time.
std::vector<game::LevelResult> Play(TestGame& game, const char* botName, int levels, double limit = 600) {
    std::unique_ptr<game::Bot> bot = game::Bot::Make(botName);
    game::BotPlayer player(game.scene(), *bot);
    game::ResultWatcher watcher(game.scene());
    std::vector<game::LevelResult> results;
    while (static_cast<int>(results.size()) < levels && game.scene().time.time < limit) {
        player.BeforeFrame();
        game.Frames(1);
        if (auto result = watcher.AfterFrame()) results.push_back(*result);
    }
    EXPECT_EQ(static_cast<int>(results.size()), levels) << "levels did not end within " << limit << " s";
    return results;
}

TEST(BotPlay, GreedyBotWinsTheFirstLevel) {
    TestGame game;
    const std::vector<game::LevelResult> results = Play(game, "greedy", 1);
    ASSERT_EQ(results.size(), 1u);
    const game::LevelResult& r = results[0];
    EXPECT_TRUE(r.victory) << "defeat reason " << static_cast<int>(r.defeatReason) << " after " << r.gameTime << " s";
    EXPECT_EQ(r.levelIndex, 0);
    EXPECT_GT(r.scores, 10);
    EXPECT_GT(r.multiplier, 1);
    EXPECT_EQ(r.finalScores, GameManager::FinalScore(r.multiplier, r.scores));
    EXPECT_EQ(game.gameManager().levelIndex, 1);
}

// Something laid on the centre line just ahead of the start, where an idle truck stays: the
// authored levels may change, this road does not.
TEST(BotPlay, IdleBotLosesToWhatStandsOnTheCentreLine) {
    enum class Thing : std::uint8_t { Wall, BoxOfAnotherColour };
    const struct {
        Thing thing;
        GameManager::DefeatReason reason;
    } cases[] = {
        {Thing::Wall, GameManager::DefeatReason::HitObstacle},
        {Thing::BoxOfAnotherColour, GameManager::DefeatReason::NoneBoxes},
    };
    for (const auto& c : cases) {
        TestGame game;
        game::Level& level = *game.links().level;
        game::LevelObject* placed = nullptr;
        if (c.thing == Thing::Wall) {
            placed = &game.TakeFromPool<game::Wall>("Wall");
            placed->transform().SetPosition({0.6f, 0, 6});
        } else {
            game::Box& box = game.TakeFromPool<game::Box>("Box");
            box.transform().SetPosition({0, 0, 5});
            for (game::GameColor* color : game.links().gameColors)
                if (color != game.links().player->gameColor) box.ApplyGameColor(color);
            box.InitializeOnGround();
            placed = &box;
        }
        level.levelObjects.push_back(placed);
        const std::vector<game::LevelResult> results = Play(game, "idle", 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].victory);
        EXPECT_EQ(results[0].defeatReason, c.reason);
        EXPECT_EQ(results[0].finalScores, 0);
        EXPECT_EQ(results[0].boxesCollected, 0);
        EXPECT_NEAR(game.links().player->transform().position().x, 0, 0.01f);  // never steered
        EXPECT_EQ(game.gameManager().levelIndex, 0);
    }
}

}  // namespace
