// Everything needed to play a run again: the seed of the random source, the progress and
// settings the run started from, and every input event each frame saw (pointer presses, moves
// and releases in window pixels, keys, the frame's length whenever it changed, the window size
// whenever it changed), each with its frame number. Fed back frame by frame into a freshly built
// scene, it gives the same game: the same levels, the same scores.
//
// The text form, one item per line ('#' starts a comment line):
//   huehauler-replay 1
//   seed 42
//   levelIndex 0            highScores 0           inputSensitivity 1   (one per line)
//   sounds 1   music 1   musicVolume 1   vibration 1   smoothCamera 0
//   frames 5234             how many frames the run lasted
//   events
//   1 frameTime 0.016666668
//   1 display 540 960
//   12 press 270 624
//   13 move 270.5 624
//   14 release
//   80 keyDown Escape
//   81 keyUp Escape
// Numbers are written so they read back to the same float.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "game/bot/StartingProgress.h"

namespace engine {
class Scene;
}

namespace game {

class InputRecording {
public:
    enum class EventType : std::uint8_t {
        Press = 0,      // the pointer goes down at `at`
        Move = 1,       // the pointer moves to `at`
        Release = 2,    // the pointer comes up where it is
        KeyDown = 3,
        KeyUp = 4,
        FrameTime = 5,  // frames last `frameTime` seconds from this one on
        Display = 6,    // the window is `width` x `height` pixels from this frame on
    };
    struct Event {
        std::uint64_t frame = 1;  // the scene's frame count in that frame, from 1
        EventType type = EventType::Move;
        engine::Vec2 at{0};
        engine::Key key = engine::Key::Escape;
        float frameTime = 0;  // seconds, (0, 1]
        int width = 0, height = 0;

        bool operator==(const Event&) const = default;
    };

    // The longest run a replay may last: about 46 hours at 60 frames a second.
    static constexpr std::uint64_t kMaxFrames = 10'000'000;
    // The largest file FromFile reads, bytes.
    static constexpr std::size_t kMaxFileBytes = 256u * 1024 * 1024;

    std::uint64_t seed = 0;
    StartingProgress start;
    std::uint64_t frames = 0;
    std::vector<Event> events;  // by frame, and within a frame in the order they apply

    std::string ToText() const;
    // The recording in `text`, or nothing and one message naming `sourceName`, the line and
    // what was expected there.
    static std::optional<InputRecording> FromText(std::string_view text, std::string_view sourceName,
                                                  std::string* error);
    static std::optional<InputRecording> FromFile(const std::string& path, std::string* error);

    // Plays the events of `frame` into the scene's input and display, as the platform would
    // before that frame, and keeps `frameTime` up to date. `next` is the first event not yet
    // played; start it at 0 and pass it back each frame.
    void PlayFrame(std::uint64_t frame, engine::Scene& scene, std::size_t& next, float& frameTime) const;

    // Spelling of the keys in the text form.
    static std::string_view KeyName(engine::Key key);
    static std::optional<engine::Key> KeyFromName(std::string_view name);
};

}  // namespace game
