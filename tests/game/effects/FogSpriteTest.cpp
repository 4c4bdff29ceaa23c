// The fog sprites of the authored scene: each one draws its own turning speed whenever it
// appears, anywhere from half a degree one way to half a degree the other.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/effects/EffectManager.h"
#include "game/effects/FogSprite.h"
#include "support/TestGame.h"

TEST(FogSprite, EachAppearanceDrawsATurnAnywhereWithinHalfADegreeEitherWay) {
    testing_support::TestGame game;
    const std::vector<game::FogSprite*>& sprites = game::EffectManager::instance->fogSprites;
    ASSERT_FALSE(sprites.empty());
    float lowest = 1, highest = -1;
    for (int appearance = 0; appearance < 200; ++appearance) {
        for (game::FogSprite* fog : sprites) {
            fog->gameObject().SetActive(false);
            fog->gameObject().SetActive(true);
        }
        game.Frames(1);
        for (const game::FogSprite* fog : sprites) {
            ASSERT_GE(fog->rotSpeed, -0.5f);
            ASSERT_LE(fog->rotSpeed, 0.5f);
            lowest = std::min(lowest, fog->rotSpeed);
            highest = std::max(highest, fog->rotSpeed);
        }
    }
    EXPECT_LT(lowest, -0.45f);
    EXPECT_GT(highest, 0.45f);
}
