/*
 * Feeds hand-made SDL events through an EventPump and checks what they leave in Input. Pump holds
 * the two together, because the pump has to remember things between events, such as the finger
 * that owns the pointer. Tests call BeginFrame between events where a new frame should start,
 * which ends the pressed and KeyDown edges but leaves held state alone. No window is opened: the
 * sizes are handed over directly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/EventPump.h"

using namespace engine;

namespace {

// A window of 540 x 960 points on a screen of density 2: the drawable has 1080 x 1920 pixels.
struct Pump {
    EventPump pump;
    Input input;
    Pump() { pump.SetSizes({540, 960}, {1080, 1920}); }

    // Coordinates are window points, as SDL reports the mouse. SDL_Event is a union, so the fields
    // are filled according to the type, and a motion event ignores the button argument.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        pump.Handle(e, input);
    }
    // Here x and y are fractions of the window from 0 to 1, not points, so they scale by the
    // drawable size alone.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump.Handle(e, input);
    }
    void KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        pump.Handle(e, input);
    }
};

}  // namespace

TEST(EventPump, PrimaryMouseButtonIsThePointerInDrawablePixels) {
    Pump p;
    p.Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(p.input.pointer.held) << "only the primary button";
    p.Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    EXPECT_TRUE(p.input.pointer.pressed);
    // Points times density: 100 x 2 = 200 and 200 x 2 = 400.
    EXPECT_EQ(p.input.pointer.position, Vec2(200, 400));
    p.input.BeginFrame();
    p.Mouse(SDL_MOUSEMOTION, 150, 200);
    EXPECT_TRUE(p.input.pointer.held);
    EXPECT_FALSE(p.input.pointer.pressed);
    EXPECT_EQ(p.input.pointer.position, Vec2(300, 400));
    p.Mouse(SDL_MOUSEBUTTONUP, 160, 210);
    EXPECT_TRUE(p.input.pointer.released);
    EXPECT_FALSE(p.input.pointer.held);
    EXPECT_EQ(p.input.pointer.position, Vec2(320, 420));
}

TEST(EventPump, FirstFingerOwnsThePointerUntilItLifts) {
    Pump p;
    p.Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);  // normalised to the window
    EXPECT_TRUE(p.input.pointer.pressed);
    // 0.5 x 1080 = 540 and 0.25 x 1920 = 480.
    EXPECT_EQ(p.input.pointer.position, Vec2(540, 480));
    p.Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    p.Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    EXPECT_EQ(p.input.pointer.position, Vec2(540, 480)) << "a second finger is ignored";
    p.Mouse(SDL_MOUSEMOTION, 0, 0);
    EXPECT_EQ(p.input.pointer.position, Vec2(540, 480)) << "the mouse does not fight the finger";
    p.Finger(SDL_FINGERMOTION, 7, 0.25f, 0.25f);
    EXPECT_EQ(p.input.pointer.position, Vec2(270, 480));
    // Lifting the ignored finger must not release the pointer, which still belongs to finger 7.
    p.Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    EXPECT_TRUE(p.input.pointer.held);
    p.Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    EXPECT_FALSE(p.input.pointer.held);
    EXPECT_TRUE(p.input.pointer.released);
    p.input.BeginFrame();
    p.Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    EXPECT_TRUE(p.input.pointer.pressed) << "once free, any finger takes the pointer";
}

TEST(EventPump, KeysQuitAndLostFocus) {
    Pump p;
    const std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space}, {SDLK_r, Key::R},     {SDLK_RETURN, Key::Enter},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up},   {SDLK_DOWN, Key::Down},
        {SDLK_a, Key::A},           {SDLK_d, Key::D},
    };
    for (auto [code, key] : keys) {
        p.input.BeginFrame();
        p.KeyEvent(SDL_KEYDOWN, code);
        EXPECT_TRUE(p.input.KeyDown(key)) << SDL_GetKeyName(code);
        // A new frame clears the first press, so a KeyDown seen after the repeat could come from
        // the repeat alone.
        p.input.BeginFrame();
        p.KeyEvent(SDL_KEYDOWN, code, true);
        EXPECT_FALSE(p.input.KeyDown(key)) << "auto-repeat is not a new press";
        EXPECT_TRUE(p.input.KeyHeld(key));
        p.KeyEvent(SDL_KEYUP, code);
        EXPECT_FALSE(p.input.KeyHeld(key));
    }
    // A key and the pointer are both down when focus goes. Their release events may never reach
    // this window, so losing focus has to let go of both.
    p.KeyEvent(SDL_KEYDOWN, SDLK_d);
    p.Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    p.pump.Handle(focus, p.input);
    EXPECT_FALSE(p.input.pointer.held);
    EXPECT_FALSE(p.input.KeyHeld(Key::D));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    p.pump.Handle(quit, p.input);
    EXPECT_TRUE(p.input.quitRequested);
}

TEST(EventPump, DisplayFollowsTheDrawable) {
    EventPump pump;
    Display display;
    pump.SetSizes({540, 960}, {1080, 1920});
    pump.UpdateDisplay(display);
    EXPECT_EQ(display.width, 1080);
    EXPECT_EQ(display.height, 1920);
    // 1080 drawable pixels over 540 window points gives 2.
    EXPECT_FLOAT_EQ(display.pixelDensity, 2);
}
