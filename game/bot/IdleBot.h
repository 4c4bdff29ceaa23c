// The bot that never touches the screen: the truck rolls straight on, collects what lies on the
// centre line and meets whatever else stands there, and the finish run gets no tap.
#pragma once

#include "game/bot/Bot.h"

namespace game {

class IdleBot final : public Bot {
public:
    void Drive(engine::Scene& /*scene*/) override {}
};

}  // namespace game
