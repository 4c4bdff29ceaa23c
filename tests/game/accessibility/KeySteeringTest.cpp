// Keyboard and controller steering through the virtual pointer: the pointer rules on a bare
// input state, then the real game steered and tapped by keys as a finger would.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/VirtualPointer.h"
#include "game/level/Level.h"
#include "game/level/LevelObject.h"
#include "game/truck/Player.h"
#include "game/truck/TruckDriving.h"

namespace {

using engine::Key;
using engine::VirtualPointer;
using testing_support::TestGame;

// Checks that keys, a stick and a controller button can stand in for a finger. PointerRig steps a
// bare input and a VirtualPointer, so the exact press, slide and release of each frame can be
// read; KeyGame puts the same pointer in front of a running game and looks at the truck instead.
// In both, the pointer is updated after the frame's keys are set, and in KeyGame before the game
// steps, so the game sees the result in the same frame.
constexpr float kFrame = 1.0f / 60.0f;

// One platform frame: edges cleared, the keys of the frame applied, the virtual pointer updated.
struct PointerRig {
    engine::Input input;
    engine::Display display;  // 540 x 960
    VirtualPointer pointer;
    // Stands for a platform pointer being down. It stays as set across frames until a test changes
    // it.
    bool realDown = false;

    // Keys stay held between calls until they appear in `up`, so an empty Frame() means one more
    // frame with the same keys down.
    void Frame(std::initializer_list<Key> down = {}, std::initializer_list<Key> up = {}) {
        input.BeginFrame();
        for (Key k : down) input.PressKey(k);
        for (Key k : up) input.ReleaseKey(k);
        pointer.Update(input, display, kFrame, realDown);
    }
    float centreX() const { return static_cast<float>(display.width) * 0.5f; }
    // Pixels moved in one frame at full deflection: on a 540 wide display, 9 times
    // kWidthsPerSecond.
    float perFrame() const { return VirtualPointer::kWidthsPerSecond * static_cast<float>(display.width) * kFrame; }
};

TEST(VirtualPointer, HeldKeysPressAtTheCentreSlideAtASteadyRateAndReleaseWhenLetGo) {
    const struct {
        Key key;
        float direction;
    } cases[] = {{Key::Right, 1}, {Key::D, 1}, {Key::Left, -1}, {Key::A, -1}};
    for (const auto& c : cases) {
        PointerRig rig;
        rig.Frame({c.key});
        EXPECT_TRUE(rig.input.pointer.pressed);
        // The frame that presses does not slide yet, so the 30 frames after it make exactly 30
        // steps in the position check below.
        EXPECT_EQ(rig.input.pointer.position, engine::Vec2(rig.centreX(), 480));
        for (int i = 0; i < 30; ++i) {
            rig.Frame();
            EXPECT_TRUE(rig.input.pointer.held);
            EXPECT_FALSE(rig.input.pointer.pressed);
        }
        // The position is built up from 30 float additions, so it is compared with a small
        // tolerance and not exactly.
        EXPECT_NEAR(rig.input.pointer.position.x, rig.centreX() + c.direction * 30 * rig.perFrame(), 1e-2f);
        EXPECT_FLOAT_EQ(rig.input.pointer.position.y, 480);
        rig.Frame({}, {c.key});
        EXPECT_TRUE(rig.input.pointer.released);
        EXPECT_FALSE(rig.input.pointer.held);
    }

    PointerRig both;
    both.Frame({Key::Left, Key::Right});
    EXPECT_FALSE(both.input.pointer.held) << "opposite keys cancel";

    PointerRig resting;
    resting.pointer.SetStick(0.2f);
    resting.Frame();
    EXPECT_FALSE(resting.input.pointer.held) << "a stick inside the dead zone is centred";

    PointerRig stick;
    // The first frame presses at the centre and the second slides, so two frames give one step.
    // The step is 0.5 of full speed: the stick value is used as it is, not rescaled from the edge
    // of the dead zone.
    stick.pointer.SetStick(0.5f);
    stick.Frame();
    stick.Frame();
    EXPECT_NEAR(stick.input.pointer.position.x, stick.centreX() + 0.5f * stick.perFrame(), 1e-3f);
}

TEST(VirtualPointer, EnterUpAndTheControllerButtonTapForOneFrame) {
    for (int way = 0; way < 3; ++way) {
        PointerRig rig;
        // Way 0 is Enter, way 1 is Up and way 2 is the controller button, which is requested
        // before the frame and needs no key.
        if (way == 2) rig.pointer.Tap();
        rig.Frame(way == 0 ? std::initializer_list<Key>{Key::Enter} : way == 1 ? std::initializer_list<Key>{Key::Up}
                                                                                : std::initializer_list<Key>{});
        EXPECT_TRUE(rig.input.pointer.pressed) << way;
        EXPECT_EQ(rig.input.pointer.position, engine::Vec2(rig.centreX(), 480));
        // Enter or Up is still held here, yet the pointer lifts: the tap follows the moment of
        // pressing, not the time the key is down.
        rig.Frame();
        EXPECT_TRUE(rig.input.pointer.released) << way;
        EXPECT_FALSE(rig.input.pointer.held);
    }
    // While steering, a tap lifts and presses again where the pointer is.
    PointerRig steering;
    steering.Frame({Key::Right});
    // This frame moves the pointer off the centre, so the last check can tell a press in place
    // from one that jumps back to the middle.
    steering.Frame();
    steering.Frame({Key::Enter});
    EXPECT_TRUE(steering.input.pointer.pressed);
    EXPECT_TRUE(steering.input.pointer.held);
    EXPECT_GT(steering.input.pointer.position.x, steering.centreX());
}

TEST(VirtualPointer, ARealPointerAlwaysWins) {
    PointerRig rig;
    rig.Frame({Key::Right});
    rig.Frame();
    // A mouse press arrives: the platform yields first, so the real press is a fresh press.
    rig.input.BeginFrame();
    // The frame is written out by hand because Frame() has no room for a yield and a real press
    // between BeginFrame and Update.
    rig.pointer.Yield(rig.input);
    rig.input.PressPointer({100, 900});
    rig.realDown = true;
    rig.pointer.Update(rig.input, rig.display, kFrame, rig.realDown);
    EXPECT_TRUE(rig.input.pointer.pressed);
    EXPECT_FALSE(rig.pointer.holding());
    // Right was never released, so steering and tapping are both being asked for while the real
    // pointer is down.
    for (int i = 0; i < 10; ++i) rig.Frame({Key::Enter});
    EXPECT_EQ(rig.input.pointer.position, engine::Vec2(100, 900)) << "keys leave the real pointer alone";
    EXPECT_TRUE(rig.input.pointer.held);

    // A pointer held by something else (a recorded run) is not taken over either.
    PointerRig other;
    // realDown stays false here, so the hold already present in the input is all that tells the
    // virtual pointer to keep away.
    other.input.PressPointer({10, 10});
    other.Frame({Key::Left});
    EXPECT_EQ(other.input.pointer.position, engine::Vec2(10, 10));
    EXPECT_FALSE(other.pointer.holding());
}

// The real game, driven frame by frame as the platform drives it.
struct KeyGame {
    TestGame game;
    VirtualPointer pointer;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            pointer.Update(game.scene().input, game.scene().display, TestGame::kFrame, false);
            game.Frames(1);
        }
    }
    engine::Input& input() { return game.scene().input; }
};

TEST(KeySteering, HeldArrowsSteerTheTruckBothWays) {
    KeyGame g;
    game::Player& truck = truck_testing::StartLevel(g.game);
    // With the level's objects inactive, none of them can stop or push the truck while its
    // sideways movement is measured.
    for (game::LevelObject* object : g.game.links().level->levelObjects) object->gameObject().SetActive(false);
    const float startX = truck.transform().position().x;

    g.input().PressKey(Key::Right);
    g.Frames(20);
    const float rightX = truck.transform().position().x;
    EXPECT_GT(rightX, startX + 0.2f);
    g.input().ReleaseKey(Key::Right);
    // Both key changes fall before the next update, so the direction flips without an idle frame.
    // The check then compares with rightX, not startX, because the truck only has to turn back,
    // not cross its starting line.
    g.input().PressKey(Key::A);
    g.Frames(40);
    EXPECT_LT(truck.transform().position().x, rightX - 0.2f);
    g.input().ReleaseKey(Key::A);
    g.Frames(1);
    EXPECT_FALSE(g.input().pointer.held);
}

TEST(KeySteering, EnterTapsDuringTheFinishRun) {
    KeyGame g;
    game::Player& truck = truck_testing::StartLevel(g.game);
    for (game::LevelObject* object : g.game.links().level->levelObjects) object->gameObject().SetActive(false);
    truck.StartFinalAcceleration();
    g.Frames(30);  // the gauge falls without taps
    const float before = truck.finishingForce;
    g.input().PressKey(Key::Enter);
    // One frame is enough, so the tap has to add more than the gauge loses in that same frame.
    g.Frames(1);
    g.input().ReleaseKey(Key::Enter);
    EXPECT_GT(truck.finishingForce, before);
    EXPECT_EQ(truck.state, game::Player::State::FinalAcceleration);
}

}  // namespace
