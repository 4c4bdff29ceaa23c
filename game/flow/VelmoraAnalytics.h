// Where level starts and ends are reported for analytics. No analytics service is linked, so
// the reports go nowhere; the game flow calls them so that one can be plugged in here.
#pragma once

#include "engine/core/Component.h"

namespace game {

class VelmoraAnalytics final : public engine::Component {
public:
    static void OnLevelStarted(int levelId);
    static void OnLevelEnd(int levelId, bool victory, float scores);
};

}  // namespace game
