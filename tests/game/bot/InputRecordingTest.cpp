// The replay file: what is written reads back the same, and a broken file is one message that
// names the line at fault.
#include <string>

#include <gtest/gtest.h>

#include "game/bot/InputRecording.h"

namespace {

using game::InputRecording;
using EventType = InputRecording::EventType;

// Pins down the text form of a recorded run in both directions. One test fills a recording with
// awkward values, writes it with ToText and expects FromText to return equal fields and events.
// The others feed in damaged text or a missing path and look for a part of the error message. At
// builds an event with just its frame and type, and the caller fills in the payload that type
// needs.
InputRecording::Event At(std::uint64_t frame, EventType type) {
    InputRecording::Event e;
    e.frame = frame;
    e.type = type;
    return e;
}

TEST(InputRecording, ReadsBackWhatItWrites) {
    InputRecording r;
    // The largest 64-bit unsigned value, which a detour through a signed integer or a double would
    // not preserve.
    r.seed = 18446744073709551615ull;
    r.start.levelIndex = -3;
    r.start.highScores = 2147483647;
    // 0.1 has no exact binary form and the comparison below is exact, so the text must carry
    // enough digits to restore the same float.
    r.start.inputSensitivity = 0.1f;
    r.start.sounds = false;
    r.start.musicVolume = 0.3f;
    r.start.smoothCamera = true;
    // Has to reach the last event: an event's frame must lie between 1 and this count, and the key
    // events sit on frame 90 itself.
    r.frames = 90;
    InputRecording::Event time = At(1, EventType::FrameTime);
    time.frameTime = 1.0f / 60.0f;
    InputRecording::Event display = At(1, EventType::Display);
    display.width = 1080;
    display.height = 1920;
    InputRecording::Event press = At(2, EventType::Press);
    // A float with many digits beside a very small one, to catch a writer that uses a fixed number
    // of decimals.
    press.at = {270.123456f, 1e-7f};
    InputRecording::Event move = At(2, EventType::Move);
    move.at = {-3.5f, 999999};
    InputRecording::Event key = At(90, EventType::KeyDown);
    key.key = engine::Key::D;
    InputRecording::Event keyUp = key;
    keyUp.type = EventType::KeyUp;
    // Frames may repeat but never go down. The order within a frame counts too: press, move and
    // release on frame 2 must come back in that order.
    r.events = {time, display, press, move, At(2, EventType::Release), key, keyUp};

    std::string error;
    const std::optional<InputRecording> back = InputRecording::FromText(r.ToText(), "replay.txt", &error);
    // Stops the test here on failure, since the lines below read through the optional.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->start, r.start);
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->events, r.events);
}

TEST(InputRecording, ABrokenFileNamesTheLineAndWhatWasExpected) {
    const std::string header =
        "huehauler-replay 1\nseed 1\nlevelIndex 0\nhighScores 0\ninputSensitivity 1\nsounds 1\nmusic 1\n"
        "musicVolume 1\nvibration 1\nsmoothCamera 0\nframes 10\n";  // lines 1 to 11
    const struct {
        std::string text;
        const char* message;  // a part of the one message
    } cases[] = {
        {"", "is empty"},
        {"# nothing but a comment\n", "is empty"},
        {"huehauler-replay 2\n", "line 1: expected the heading 'huehauler-replay 1'"},
        {"PK\x03\x04 zip file\n", "line 1: expected the heading"},
        {header, "ends before its 'events' line"},
        {header + "colour red\nevents\n", "line 12: unknown line 'colour red'"},
        {header + "seed 2\nevents\n", "line 12: 'seed' is given twice"},
        {"huehauler-replay 1\nseed -1\nevents\n", "line 2: 'seed' takes a whole number >= 0, found '-1'"},
        {"huehauler-replay 1\nseed 1\nevents\n", "'levelIndex' is missing before 'events'"},
        {header + "frames 10000001\nevents\n", "line 12: 'frames' is given twice"},
        {"huehauler-replay 1\nframes 10000001\nseed 1\nlevelIndex 0\nhighScores 0\ninputSensitivity 1\nsounds 1\n"
         "music 1\nmusicVolume 1\nvibration 1\nsmoothCamera 0\nevents\n",
         "line 2: 'frames' takes a whole number from 1 to 10000000, found '10000001'"},
        {header + "events\n0 release\n", "line 13: expected a frame number from 1 to 10, found '0'"},
        {header + "events\n11 release\n", "line 13: expected a frame number from 1 to 10, found '11'"},
        {header + "events\n5 release\n4 release\n", "line 14: frame 4 comes after frame 5"},
        {header + "events\n5 jump\n", "line 13: unknown event 'jump'"},
        {header + "events\n5\n", "line 13: the frame number has no event after it"},
        {header + "events\n5 press 10\n", "line 13: 'press' takes x and y in pixels"},
        {header + "events\n5 move nan 3\n", "line 13: 'move' takes x and y in pixels, found 'nan 3'"},
        {header + "events\n5 release now\n", "line 13: 'release' takes nothing"},
        {header + "events\n5 keyDown Tab\n", "line 13: unknown key 'Tab'"},
        {header + "events\n5 frameTime 0\n", "line 13: 'frameTime' takes seconds above 0 and up to 1"},
        {header + "events\n5 display 0 960\n", "line 13: 'display' takes a width and a height from 1 to 16384"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecording::FromText(c.text, "replay.txt", &error)) << c.text;
        // Only part of the wording is compared, but each message must also name the file and stay
        // on a single line.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        EXPECT_NE(error.find("'replay.txt'"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(InputRecording, AFileThatIsNotThereIsOneMessage) {
    std::string error;
    // The folder itself does not exist, so reading fails before there is any text to parse, and
    // the message carries the path instead of a line number.
    EXPECT_FALSE(InputRecording::FromFile("/nonexistent-folder/replay.txt", &error));
    EXPECT_NE(error.find("cannot read the replay '/nonexistent-folder/replay.txt'"), std::string::npos) << error;
}

}  // namespace
