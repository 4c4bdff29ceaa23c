// The hidden debug menu in the authored scene (the tap series on the main menu's hidden
// button, its two switches) and the frame-rate overlay it shows: text, size and place.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/RecordingPainter.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"
#include "game/flow/GameSettings.h"
#include "game/flow/NumberCulture.h"
#include "game/ui/FPSDisplay.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SecretMenu.h"
#include "game/ui/SecretMenuButton.h"
#include "game/ui/UI.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

using game::FPSDisplay;
using game::SecretMenuButton;
using game::UI;
using testing_support::TestGame;

// The font set is loaded on the first call and kept until the program ends, so the painters built
// from this reference can share it.
const engine::FontSet& Fonts() {
    static const std::unique_ptr<engine::FontSet> fonts =
        engine::FontSet::LoadDefault(testing_support::SourceAssetsFolder());
    return *fonts;
}

struct MenuGame {
    TestGame game;
    // Members initialise in the order they are declared, so `game` has to stay first: it builds
    // the scene that UI::mainMenu is read from here. Neither lookup is checked, so the scene must
    // hold a child of this name that carries the component.
    engine::GameObject& hiddenButton = *UI::mainMenu->gameObject().FindChild("SecretMenuButton");
    SecretMenuButton& button = *hiddenButton.GetComponent<SecretMenuButton>();

    bool menuOpen() const { return UI::secretMenu->gameObject().activeSelf(); }
    // A finger tap on the hidden button: about 0.05 s from press to release.
    void TapHiddenButton() {
        // The tap goes through the pointer input at the middle of the button's pixel rectangle, so
        // it also covers the button's place and its wiring, which a direct call of IsClicked would
        // skip.
        const engine::Rect r = hiddenButton.GetComponent<engine::RectTransform>()->PixelRect();
        game.Press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        game.Frames(1);
        game.Release();
        game.Frames(2);
    }
};

TEST(SecretMenu, SixQuickTapsOnTheHiddenButtonOpenItOverTheMenu) {
    MenuGame g;
    g.game.GameSeconds(1);  // past the first 0.66 s, so the first tap starts a series
    ASSERT_EQ(g.button.clicksToOpen, 5) << "as authored";
    // The first tap starts the series at 0 and the next five count 1 to 5, so a limit of 5 is
    // reached on the sixth tap.
    for (int tap = 1; tap <= 5; ++tap) {
        g.TapHiddenButton();
        EXPECT_FALSE(g.menuOpen()) << "tap " << tap;
    }
    g.TapHiddenButton();
    EXPECT_TRUE(g.menuOpen());
    EXPECT_TRUE(UI::mainMenu->gameObject().activeSelf()) << "the authored menu leaves the other screens open";
}

TEST(SecretMenu, TapCounting) {
    const struct {
        const char* name;
        int clicksToOpen;
        float startAt;  // game time of the first tap, seconds
        float gap;      // between taps, seconds
        int taps;
        int opensOnTap;  // 0: never
    } cases[] = {
        {"five quick taps start and count, the sixth opens", 5, 1.0f, 0.1f, 6, 6},
        {"a seventh quick tap counts from 1 again", 5, 1.0f, 0.1f, 7, 6},
        {"taps 0.7 s apart never count", 1, 1.0f, 0.7f, 8, 0},
        {"0 opens on the first tap after a pause", 0, 1.0f, 0.7f, 1, 1},
        {"in the first 0.66 s a tap already follows the start", 1, 0.1f, 0.1f, 1, 1},
    };
    for (const auto& c : cases) {
        MenuGame g;
        g.button.clicksToOpen = c.clicksToOpen;
        // GameSeconds takes a duration, not a moment, so the time the clock already shows is taken
        // off. With the clock at 0.04 s and startAt 0.1, another 0.06 s is run.
        g.game.GameSeconds(c.startAt - static_cast<float>(g.game.scene().time.time));
        int openedOn = 0;
        for (int tap = 1; tap <= c.taps; ++tap) {
            if (tap > 1) g.game.GameSeconds(c.gap);
            // The handler is called directly, so no press and release frames add to the gap
            // between two taps.
            g.button.IsClicked();
            // Keeps the first tap that finds the menu open. The menu stays open afterwards, so
            // without the test for 0 a seventh tap would overwrite the 6.
            if (g.menuOpen() && openedOn == 0) openedOn = tap;
        }
        EXPECT_EQ(openedOn, c.opensOnTap) << c.name;
        // After the sixth tap opened the menu, the seventh still comes quickly. A count of 1
        // therefore shows that opening put the count back to 0.
        if (c.taps == 7) {
            EXPECT_EQ(g.button.clicks, 1) << c.name;
        }
    }
}

TEST(SecretMenu, TheCountIsEightBitsAndRestartsWhenTheButtonAppears) {
    MenuGame g;
    g.button.clicksToOpen = 255;
    // Count and limit both stand at 255, the largest eight-bit value. One more tap gives 256,
    // which is stored as 0 and so does not match the limit.
    g.button.clicks = 255;
    // Makes the next tap a quick one. Otherwise it could start a new series, and the 0 expected
    // below would not prove the wrap.
    g.button.lastClickTime = static_cast<float>(g.game.scene().time.time);
    g.button.IsClicked();
    EXPECT_EQ(g.button.clicks, 0) << "255 wraps to 0";
    EXPECT_FALSE(g.menuOpen());

    // A half-finished series of 3 is left behind. The button's own active flag is not touched:
    // hiding and showing its parent must be enough to clear the count.
    g.button.clicks = 3;
    UI::mainMenu->gameObject().SetActive(false);
    UI::mainMenu->gameObject().SetActive(true);
    g.game.Frames(1);
    EXPECT_EQ(g.button.clicks, 0);
}

TEST(SecretMenu, ClosingOtherScreensLeavesOnlyTheMenu) {
    MenuGame g;
    // The first test shows the authored scene leaving the main menu open, so the flag is switched
    // on here. Calling OpenDebugMenu directly leaves the tap count out of it.
    g.button.closeOtherScreens = true;
    g.button.OpenDebugMenu();
    EXPECT_TRUE(g.menuOpen());
    EXPECT_FALSE(UI::mainMenu->gameObject().activeSelf());
}

TEST(SecretMenu, SwitchesMirrorAndSetGodModeAndTheOverlay) {
    MenuGame g;
    game::SecretMenu& menu = *UI::secretMenu;
    engine::GameObject& fps = *menu.fps;
    ASSERT_FALSE(fps.activeSelf()) << "as authored";
    EXPECT_FALSE(menu.toggle_FPS->isOn());
    EXPECT_FALSE(menu.toggle_GodMode->isOn());

    menu.toggle_GodMode->SetIsOn(true);
    menu.toggle_FPS->SetIsOn(true);
    EXPECT_TRUE(game::GameSettings::instance->godMode);
    EXPECT_TRUE(fps.activeSelf());

    // Drawn in the overlay pass from now on.
    g.game.Frames(5);
    engine::RecordingPainter painter(Fonts());
    engine::UiRenderer::Draw(g.game.scene(), painter);
    // The overlay is recognised by its rectangle, not by its text, because the number it shows
    // depends on the frame times so far.
    const engine::Rect expected = FPSDisplay::LabelRect(g.game.scene().display.width, g.game.scene().display.height);
    bool drawn = false;
    for (const engine::RecordingPainter::Call& call : painter.calls())
        drawn = drawn || (call.kind == engine::RecordingPainter::Kind::Text && call.rect == expected);
    EXPECT_TRUE(drawn);

    menu.toggle_FPS->SetIsOn(false);
    EXPECT_FALSE(fps.activeSelf());
    // The object is switched on without its toggle, which still says off. InitialSetup has to copy
    // the real states into the toggles; god mode is still on from above.
    fps.SetActive(true);
    menu.InitialSetup();
    EXPECT_TRUE(menu.toggle_FPS->isOn());
    EXPECT_TRUE(menu.toggle_GodMode->isOn());
}

// The overlay alone, in a bare scene, with frames of a steady length.
struct OverlayScene {
    // The scene comes first because the display is created in it and belongs to it; the reference
    // below is valid as long as the scene lives.
    engine::Scene scene;
    FPSDisplay& display = scene.CreateObject("FPS").AddComponent<FPSDisplay>();
    engine::RecordingPainter painter{Fonts()};

    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) scene.Frame(seconds);
    }
    // The returned reference points into the painter's list, which the next Draw clears, so finish
    // reading one call before drawing again. If nothing was drawn, at(0) throws.
    const engine::RecordingPainter::Call& Draw(int width, int height) {
        painter.Clear();
        engine::Overlay overlay(painter, width, height);
        display.DrawOverlay(overlay);
        return painter.calls().at(0);
    }
};

TEST(FPSDisplay, DrawsGreenMiddleLeftAtThreePercentOfTheHeight) {
    OverlayScene o;
    o.Frames(1, 0.02f);
    const engine::RecordingPainter::Call& call = o.Draw(1080, 2400);
    EXPECT_EQ(call.kind, engine::RecordingPainter::Kind::Text);
    // Three percent of 2400 is 72. For the height of 961 below it is 28.83, which becomes 28.
    EXPECT_EQ(call.pixelSize, 72);
    EXPECT_EQ(call.rect, (engine::Rect{0, 2300, 1080, 72}));
    EXPECT_EQ(call.color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(call.align, engine::TextAlign::MiddleLeft);
    EXPECT_EQ(o.Draw(540, 961).pixelSize, 28) << "truncated, not rounded";
}

TEST(FPSDisplay, TheAverageStartsHighAndSettlesOnTheFrameTime) {
    // The number culture is shared by the whole process. The default one, with a decimal point, is
    // set for the "20.0 ms" text, and the device's is put back at the end.
    const game::NumberCulture device = game::NumberCulture::Current();
    game::NumberCulture::SetCurrent({});
    OverlayScene o;
    o.Frames(1, 0.02f);
    // The average starts at 0 and moves a tenth of the way to each frame's time: 0.1 * 0.02 =
    // 0.002 s, which reads as 500 fps.
    EXPECT_EQ(o.display.Text(), "500 fps") << "ten times the true rate after one frame";

    o.Frames(21, 0.02f);
    // Each frame leaves nine tenths of the gap, so after 1 + 21 frames 0.9^22, about 0.098, of it
    // remains. The average is then about 0.01803 s, or 55 fps.
    const float expected = 0.02f * (1 - std::pow(0.9f, 22.0f));
    EXPECT_NEAR(o.display.deltaTime, expected, 1e-6f);
    EXPECT_EQ(o.display.Text(), "55 fps") << "still about 11 % high after 22 frames";

    // Paused game time does not stop it: it follows the unscaled frame time.
    o.scene.time.timeScale = 0;
    // After 222 frames in all, the remaining gap is far too small to show, so the text gives the
    // true 50 fps and 20.0 ms.
    o.Frames(200, 0.02f);
    o.display.showMilliseconds = true;
    EXPECT_EQ(o.display.Text(), " 50 fps (20.0 ms)");
    game::NumberCulture::SetCurrent(device);
}

}  // namespace
