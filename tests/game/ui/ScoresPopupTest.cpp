// The score pop-ups and the timed return to a pool, on the authored pool "ScoresPopup".
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/render/TextLabel3D.h"
#include "game/truck/Player.h"
#include "game/ui/ReturnToPoolAfterTime.h"
#include "game/ui/ScoresPopup.h"
#include "support/TestGame.h"

namespace {

using game::ScoresPopup;
using testing_support::TestGame;

// As the truck does it on collecting a box.
ScoresPopup& PopUp(TestGame& game) {
    ScoresPopup& popup = game.TakeFromPool<ScoresPopup>("ScoresPopup");
    popup.gameObject().SetParent(&game.links().player->gameObject(), false);
    popup.transform().SetLocalPosition({0, 0.5f, -0.5f});
    popup.Initialize();
    return popup;
}

TEST(ScoresPopup, RisesFadesStaysClearForATenthAndGoesBackToItsPool) {
    TestGame game;
    engine::ObjectPool& pool = game.scene().pool;
    const int available = pool.AvailableCount("ScoresPopup");
    ScoresPopup& first = PopUp(game);
    game.GameSeconds(0.05f);
    ScoresPopup& second = PopUp(game);
    ASSERT_NE(&first, &second);
    EXPECT_EQ(pool.AvailableCount("ScoresPopup"), available - 2);

    // A third of the way the letters are half gone, but their rim is still at full strength.
    game.GameSeconds(first.time * 0.3f - 0.05f);
    EXPECT_LT(first.label->color.a, 0.6f);
    EXPECT_EQ(first.label->outlineColor, first.rimColor);

    game.GameSeconds(first.time * 0.7f + 0.02f);
    for (ScoresPopup* popup : {&first, &second}) {
        EXPECT_NEAR(popup->transform().localPosition().z, -0.5f, 1e-5f);
        EXPECT_GT(popup->transform().localPosition().y, 0.5f + first.flyHeight * 0.9f);
    }
    EXPECT_EQ(first.label->color.a, 0) << "fully clear before it goes";
    EXPECT_EQ(first.label->outlineColor.a, 0) << "its rim too";
    EXPECT_TRUE(first.gameObject().activeSelf());

    game.GameSeconds(0.1f);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_NE(first.gameObject().parent(), &game.links().player->gameObject());
    game.GameSeconds(0.06f);
    EXPECT_EQ(pool.AvailableCount("ScoresPopup"), available);

    // Reused, it starts clean from where the truck puts it.
    ScoresPopup& again = PopUp(game);
    const engine::Color opaque{again.color.r, again.color.g, again.color.b, 1};
    EXPECT_EQ(again.label->color, opaque);
    EXPECT_EQ(again.label->outlineColor, again.rimColor);
    EXPECT_EQ(again.transform().localPosition(), engine::Vec3(0, 0.5f, -0.5f));
}

TEST(ReturnToPoolAfterTime, EveryTakeReturnsItselfAfterItsDelay) {
    TestGame game;
    engine::ObjectPool& pool = game.scene().pool;
    pool.RegisterTemplate("Spark", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& object = scene.CreateObject("Spark");
        object.AddComponent<game::ReturnToPoolAfterTime>().delay = 0.3f;
        return object;
    });
    pool.CreatePool("Spark", 1);
    for (int use = 0; use < 2; ++use) {
        engine::GameObject* spark = pool.Take("Spark");
        game.Frames(1);  // it is told of its activation at the next frame start
        game.GameSeconds(0.25f);
        EXPECT_TRUE(spark->activeSelf()) << use;
        game.GameSeconds(0.1f);
        EXPECT_FALSE(spark->activeSelf()) << use;
        EXPECT_EQ(pool.AvailableCount("Spark"), 1);
    }
}

}  // namespace
