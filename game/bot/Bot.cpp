/*
 * Picks a bot by exact name; the strings tested here must stay in step with kNames.
 */
#include "game/bot/Bot.h"

#include "game/bot/GreedyBot.h"
#include "game/bot/IdleBot.h"

namespace game {

std::unique_ptr<Bot> Bot::Make(std::string_view name) {
    if (name == "greedy") return std::make_unique<GreedyBot>();
    if (name == "idle") return std::make_unique<IdleBot>();
    return nullptr;
}

}  // namespace game
