// The in-game display in the authored scene: score counter, gauge tint, multiplier label,
// count-up and the end-of-level controls.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/NumberCulture.h"
#include "game/truck/Player.h"
#include "game/ui/InGameUI.h"
#include "game/ui/UI.h"
#include "support/TestGame.h"

namespace {

using engine::Color;
using game::GameManager;
using game::InGameUI;
using game::UI;
using testing_support::TestGame;

// Compares clip pointers over every source below the sound manager, so it tells which sound is
// running and not merely that one is.
bool Playing(const engine::AudioClip* clip) {
    std::vector<engine::AudioSource*> sources;
    game::SoundManager::instance->gameObject().GetComponentsInChildren(sources);
    for (const engine::AudioSource* s : sources)
        if (s->isPlaying() && s->clip() == clip) return true;
    return false;
}

// The display opened over the prepared level as a level start opens it, input blocked, but
// with the truck standing so no box changes the score under the test.
struct LevelGame {
    // Must stay the first member: members are initialised in the order they are declared, and both
    // references below reach into the scene this one builds.
    TestGame game;
    GameManager& flow = game.gameManager();
    InGameUI& display = *UI::inGameUI;

    LevelGame() {
        // Lets the menu's own fade finish before its screen is closed.
        game.GameSeconds(0.3f);
        UI::BlockScreen();
        // Closes the in-game display too, so the display can only be switched on after this call.
        UI::CloseAllScreen();
        display.gameObject().SetActive(true);
        display.Initialize();
        game.Frames(1);
    }
    // Asks for the whole chain of parents: an object that is active itself still counts as hidden
    // below an inactive one.
    bool Shown(engine::GameObject* object) const { return object->activeInHierarchy(); }
};

TEST(InGameUI, InitializeShowsTheScoreAndHidesEverythingOfALevelsEnd) {
    LevelGame g;
    ASSERT_TRUE(g.Shown(&g.display.gameObject()));
    EXPECT_EQ(g.display.scoresLabel->text, "0");
    for (engine::GameObject* hidden : std::vector<engine::GameObject*>
         {&g.display.accelerationSlider->gameObject(), &g.display.multiplierLabel->gameObject(),
          g.display.tapToContinue, g.display.continueButton, g.display.newRecordLabel, g.display.tapFast,
          g.display.tryAgain, &g.display.resultPanel->gameObject()})
        EXPECT_FALSE(g.Shown(hidden)) << hidden->name();
    // Set by hand and refreshed by hand, so the label is tested without collecting a box.
    g.flow.scores = 4711;
    g.display.RefreshScoresLabel();
    EXPECT_EQ(g.display.scoresLabel->text, "4711");
}

TEST(InGameUI, TheGaugeTintRunsGreenYellowRedOverItsRange) {
    LevelGame g;
    // Red rises first and green falls afterwards: a force of 0.1 gives red 0.2, 0.5 gives both in
    // full, which is yellow, and 1 leaves red alone. The 1.7 lies beyond the range and must look
    // like 1.
    const struct {
        float force;
        Color tint;
    } cases[] = {{0.1f, {0.2f, 1, 0, 1}}, {0.5f, {1, 1, 0, 1}}, {1, {1, 0, 0, 1}}, {1.7f, {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        g.flow.player->finishingForce = c.force;
        g.display.RefreshAccelerationSlider();
        const Color tint = g.display.accelerationSliderImage->color;
        EXPECT_NEAR(tint.r, c.tint.r, 1e-4f) << c.force;
        EXPECT_NEAR(tint.g, c.tint.g, 1e-4f) << c.force;
        EXPECT_NEAR(tint.b, c.tint.b, 1e-4f) << c.force;
        // The slider is capped as well, even for the force of 1.7.
        EXPECT_LE(g.display.accelerationSlider->value(), 1);
    }
}

TEST(InGameUI, TheWrongBoxFlashTintsOnlyTheScreensEdges) {
    LevelGame g;
    const engine::Image& tint = *g.display.dangerAnimator->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(tint.texture, nullptr);
    const engine::Texture& edges = *tint.texture;
    // Integer bounds for the scan: a width of 100 would check columns 25 to 74 and leave a quarter
    // free on either side.
    const int w = edges.width(), h = edges.height();
    // The middle half of the screen, where the lane ahead and the boxes are, stays untouched.
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) ASSERT_EQ(edges.GetPixel(x, y).a, 0) << x << ", " << y;
    // The midpoints of the left, right, top and bottom edges, where the tint has to be strong.
    for (const auto& [x, y] : {std::pair{0, h / 2}, std::pair{w - 1, h / 2}, std::pair{w / 2, 0}, std::pair{w / 2, h - 1}})
        EXPECT_GT(edges.GetPixel(x, y).a, 0.7f) << x << ", " << y;
    g.display.dangerAnimator->SetTrigger("Danger");
    g.game.GameSeconds(0.1f);
    EXPECT_GT(tint.color.a, 0.3f) << "it flashes on the trigger";
    // Now 0.6 s after the trigger. The alpha must be exactly 0, so even a faint remainder over the
    // road fails.
    g.game.GameSeconds(0.5f);
    EXPECT_EQ(tint.color.a, 0) << "and is clear at rest";
}

TEST(InGameUI, TheMultiplierIsWrittenWithOneDecimalAndAPointInEveryCulture) {
    LevelGame g;
    // The current culture is shared beyond this test, so it is kept here and put back at the end.
    // The checks in between are EXPECT, which do not return early, so a wrong text cannot skip the
    // restore.
    const game::NumberCulture device = game::NumberCulture::Current();
    game::NumberCulture::SetCurrent(game::NumberCulture::FromLocaleName("de_DE.UTF-8"));
    // Runs after the switch to German, which writes a decimal comma, so a label that followed the
    // device would read "x2,5" and fail.
    game::GameSettings::instance->SetupCultureInfo();
    // Whole multipliers keep their ".0", and 10 shows that two digits before the point are not
    // cut.
    const struct {
        float multiplier;
        const char* text;
    } cases[] = {{1, "x1.0"}, {2.5f, "x2.5"}, {3, "x3.0"}, {10, "x10.0"}};
    for (const auto& c : cases) {
        g.flow.multiplier = c.multiplier;
        g.display.AnimateFinalMultiplierLabel();
        EXPECT_EQ(g.display.multiplierLabel->text, c.text);
        EXPECT_TRUE(g.Shown(&g.display.multiplierLabel->gameObject()));
    }
    game::NumberCulture::SetCurrent(device);
}

TEST(InGameUI, TheCountUpRisesThroughTheFramesAndEndsOnTheFinalScore) {
    LevelGame g;
    g.flow.scores = 12;
    g.flow.finalScores = 30;
    g.display.AnimateMultiplierCounting();
    // One entry per frame, so the whole course of the count can be checked and not just its end.
    std::vector<int> shown;
    for (int frame = 0; frame < 200; ++frame) {
        g.game.Frames(1);
        shown.push_back(std::stoi(g.display.scoresLabel->text));
    }
    EXPECT_GE(shown.front(), 12);
    // Equal neighbours are allowed, since 18 points spread over 200 frames leave many frames
    // without a new one; only a step back fails.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 30);
    // Index 150 is the 151st frame. Together with the last entry this brackets the end of the
    // count between frames 152 and 200.
    EXPECT_LT(shown[150], 30) << "the count takes its three seconds";

    // A count with no distance to cover, from 12 to 12. The label still holds 30 from the first
    // run, so it has to be back at 12 by the first frame and stay there.
    g.flow.finalScores = 12;
    g.display.AnimateMultiplierCounting();
    for (int frame = 0; frame < 190; ++frame) {
        g.game.Frames(1);
        ASSERT_EQ(g.display.scoresLabel->text, "12");
    }
}

TEST(InGameUI, ANewRecordShowsBadgeAndConfettiBeforeTheContinueControls) {
    LevelGame g;
    engine::ParticleSystem& confetti = *game::EffectManager::instance->confetti;
    g.flow.newRecord = true;
    g.display.ShowResultPanel();
    EXPECT_TRUE(g.Shown(g.display.newRecordLabel));
    EXPECT_TRUE(confetti.gameObject().activeInHierarchy());
    EXPECT_TRUE(confetti.isPlaying());
    EXPECT_TRUE(Playing(game::SoundManager::instance->soundMagicBig()));
    // The badge is active but has no size yet; it grows to full scale by the last check.
    EXPECT_EQ(g.display.newRecordLabel->transform().localScale().x, 0);

    // The controls are still hidden at 0.9 s and shown at 1.05 s, which pins their delay to about
    // one second.
    g.game.GameSeconds(0.9f);
    EXPECT_FALSE(g.Shown(g.display.continueButton));
    g.game.GameSeconds(0.15f);
    EXPECT_TRUE(g.Shown(g.display.continueButton));
    EXPECT_TRUE(g.Shown(g.display.tapToContinue));
    EXPECT_FLOAT_EQ(g.display.newRecordLabel->transform().localScale().x, 1);
}

TEST(InGameUI, WithoutARecordTheContinueControlsComeAtOnce) {
    LevelGame g;
    g.display.ShowResultPanel();
    // No frame runs after ShowResultPanel, so the button has to be switched on within the call
    // itself.
    EXPECT_TRUE(g.Shown(g.display.continueButton));
    EXPECT_FALSE(g.Shown(g.display.newRecordLabel));
    EXPECT_FALSE(game::EffectManager::instance->confetti->gameObject().activeInHierarchy());
}

TEST(InGameUI, ANewLevelStopsAResultStillWaitingFromTheLastOne) {
    LevelGame g;
    g.flow.newRecord = true;
    g.display.ShowResultPanel();
    // Stops halfway through the wait for the continue controls, so that Initialize meets a result
    // still pending.
    g.game.GameSeconds(0.5f);
    g.display.Initialize();
    // Reaches 1.5 s after the panel was shown, well past the moment when a surviving wait would
    // have brought the button up.
    g.game.GameSeconds(1);
    EXPECT_FALSE(g.Shown(g.display.newRecordLabel));
    EXPECT_FALSE(g.Shown(g.display.continueButton));
}

TEST(InGameUI, TheContinueControlTakesATapOverTheBlockerAndGoesBackToTheMenu) {
    LevelGame g;
    // Without a record there is no wait, so the control can be tapped straight away.
    g.display.ShowResultPanel();
    const engine::Display& d = g.game.scene().display;
    // The blocker has been up since LevelGame was built, so this press only arrives if the control
    // answers above it.
    g.game.Press(d.width * 0.5f, d.height * 0.6f);
    g.game.Frames(1);
    g.game.Release();
    g.game.Frames(1);
    // Gives the way back to the menu time to finish before the state is read.
    g.game.GameSeconds(0.5f);
    EXPECT_EQ(g.flow.state, GameManager::ApplicationState::Menu);
    EXPECT_FALSE(UI::blocker->activeSelf());
}

}  // namespace
