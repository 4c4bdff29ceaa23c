// What the recorder writes down, played back into a fresh input, gives every frame the same
// pointer and keys the recorded frame saw, however presses, moves and releases fall in a frame.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/bot/InputRecorder.h"
#include "game/flow/GameManager.h"
#include "support/TestGame.h"

namespace {

using testing_support::TestGame;
using Step = std::function<void(engine::Input&)>;

struct Seen {
    engine::PointerState pointer;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> keyHeld, keyPressed;
};

Seen Snapshot(const engine::Input& input) { return {input.pointer, input.keyHeld, input.keyPressed}; }

TEST(InputRecorder, PlaybackGivesEveryFrameTheInputItSaw) {
    const std::vector<Step> frames = {
        [](engine::Input&) {},
        [](engine::Input& in) { in.MovePointer({10, 20}); },  // hovering
        [](engine::Input& in) { in.PressPointer({30, 40}); },
        [](engine::Input& in) { in.MovePointer({35.5f, 41}); },
        [](engine::Input& in) { in.ReleasePointer(); },
        [](engine::Input& in) {  // a tap within one frame
            in.PressPointer({50, 60});
            in.ReleasePointer();
        },
        [](engine::Input& in) {  // a tap, then down again, within one frame
            in.PressPointer({70, 80});
            in.ReleasePointer();
            in.PressPointer({71, 80});
        },
        [](engine::Input& in) {  // up and down again within one frame
            in.ReleasePointer();
            in.PressPointer({90, 100});
        },
        [](engine::Input& in) {  // up, down and up again
            in.MovePointer({91, 100});
            in.ReleasePointer();
            in.PressPointer({92, 100});
            in.ReleasePointer();
        },
        // Keys the game itself leaves alone (Escape pauses, Space and R take screenshots).
        [](engine::Input& in) {
            in.PressKey(engine::Key::Left);
            in.ReleaseKey(engine::Key::Left);
            in.PressKey(engine::Key::A);
        },
        [](engine::Input& in) {
            in.ReleaseKey(engine::Key::A);
            in.PressKey(engine::Key::A);
        },
        [](engine::Input& in) { in.ReleaseKey(engine::Key::A); },
    };

    TestGame::Options options;
    options.start = false;
    TestGame game(options);
    game::InputRecording recorded;
    game::InputRecorder& recorder = game.scene().CreateObject("Recorder").AddComponent<game::InputRecorder>();
    recorder.Setup(game.links(), 77, [&](const game::InputRecording& r) { recorded = r; });
    std::vector<Seen> seen;
    for (const Step& step : frames) {
        step(game.scene().input);
        seen.push_back(Snapshot(game.scene().input));
        game.Frames(1);
    }
    game.scene().Quit();
    ASSERT_EQ(recorded.frames, frames.size());
    EXPECT_EQ(recorded.seed, 77u);
    EXPECT_EQ(recorded.start.levelIndex, game.gameManager().levelIndex);

    engine::Scene playback;
    std::size_t next = 0;
    float frameTime = 0;
    for (std::uint64_t frame = 1; frame <= recorded.frames; ++frame) {
        playback.input.BeginFrame();
        recorded.PlayFrame(frame, playback, next, frameTime);
        const Seen& want = seen[frame - 1];
        const engine::PointerState& got = playback.input.pointer;
        EXPECT_EQ(got.held, want.pointer.held) << "frame " << frame;
        EXPECT_EQ(got.pressed, want.pointer.pressed) << "frame " << frame;
        EXPECT_EQ(got.released, want.pointer.released) << "frame " << frame;
        EXPECT_EQ(got.position, want.pointer.position) << "frame " << frame;
        EXPECT_EQ(playback.input.keyHeld, want.keyHeld) << "frame " << frame;
        EXPECT_EQ(playback.input.keyPressed, want.keyPressed) << "frame " << frame;
        EXPECT_FLOAT_EQ(frameTime, TestGame::kFrame);
    }
    EXPECT_EQ(next, recorded.events.size());
    EXPECT_EQ(playback.display.width, game.scene().display.width);
}

}  // namespace
