#include "game/flow/VelmoraAnalytics.h"

namespace game {

void VelmoraAnalytics::OnLevelStarted(int /*levelId*/) {}

void VelmoraAnalytics::OnLevelEnd(int /*levelId*/, bool /*victory*/, float /*scores*/) {}

}  // namespace game
