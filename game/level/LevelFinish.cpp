// The finish area of Level: the speed arrows, the final obstacle, the row of multiplier zones
// and the final wall, laid out once per level right after its last zone.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/effects/EffectManager.h"
#include "game/level/Level.h"
#include "game/level/MultiplierZone.h"

namespace game {
namespace {

constexpr int kMultiplierZoneCount = 46;
constexpr float kMultiplierZoneDepth = 7;

}  // namespace

void Level::BuildFinishZone() {
    const float z = lastBuiltZ;
    engine::Log::Info("Finish zone.");
    EffectManager::instance->SetDefaultMultiplierZoneColor();
    road->transform().SetPosition({0, -0.1f, (z + 30) - 250});

    finishZone->gameObject().SetActive(true);
    lastBuiltZ = z + 15;
    finishZone->transform().SetPosition({0, 0, z + 15});
    finishLabel->SetActive(true);

    lastBuiltZ = z + 30;
    finalObstacle->SetActive(true);
    finalObstacle->transform().SetPosition({0, finalObstacle->transform().position().y, z + 30.5f});

    maxMultiplier = 9;
    for (int i = 0; i < kMultiplierZoneCount; ++i) {
        levelObjects.push_back(scene().pool.Take<MultiplierZone>("MultiplierZone", [&](MultiplierZone& zone) {
            zone.transform().SetPosition({0, -0.07f, lastBuiltZ + 3.5f});
            zone.multiplier = static_cast<float>(i) * 0.2f + 1;
            zone.RefreshLabel();
            zone.Initialize();
        }));
        lastBuiltZ += kMultiplierZoneDepth;
    }

    finalWall->SetActive(true);
    finalWall->transform().SetPosition({0, 0, lastBuiltZ});
    lastZoneType = ZoneType::FinishZone;
}

}  // namespace game
