/*
 * Turns a recorded run into text and back, and feeds its events into a scene. Reading goes line by
 * line through three stages: the heading, the header values in whatever order they come, then the
 * events. The header is checked as a whole when the 'events' line arrives, because each event's
 * frame number is measured against the frame count. Writer and reader share the name tables below,
 * so a change to the format has to be made on both sides. Playback relies on the events being
 * sorted by frame, which the reader enforces.
 */
#include "game/bot/InputRecording.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/TextFile.h"

namespace game {
namespace {

// Compared with the whole line, so extra blanks around it are refused as well.
constexpr std::string_view kHeading = "huehauler-replay 1";
constexpr float kLargestPosition = 1e6f;  // pixels; anything beyond is not a window position
constexpr int kLargestDisplay = 16384;    // pixels
constexpr std::string_view kFramesExpected = "a whole number from 1 to 10000000";

// Indexed by the value of engine::Key, so the order here must follow the enum. A key added there
// without a name here leaves an empty entry, which no word of a line can match.
constexpr std::array<std::string_view, static_cast<std::size_t>(engine::Key::Count)> kKeyNames = {
    "Escape", "Space", "R", "Enter", "Left", "Right", "Up", "Down", "A", "D"};

// The names accepted before 'events'. A new one also needs a line in ToText and a take() call in
// FromText; listed only here, it would be accepted and its value ignored.
constexpr std::array<std::string_view, 10> kHeaderNames = {
    "seed", "levelIndex", "highScores", "inputSensitivity", "sounds", "music", "musicVolume", "vibration",
    "smoothCamera", "frames"};

using EventType = InputRecording::EventType;
// Indexed by the value of EventType: ReadEvent casts the position found back to the enum, and
// EventText looks the name up the other way.
constexpr std::array<std::string_view, 7> kEventNames = {"press", "move",      "release", "keyDown",
                                                        "keyUp", "frameTime", "display"};

// The words are views into the line, so they last no longer than the text it came from.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks end with i equal to start, and no empty word is added: "14 release "
        // gives two words.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<std::uint64_t> ReadUnsigned(std::string_view word) {
    const std::string s(word);
    // strtoull would accept leading blanks and a sign, and would turn "-1" into the largest 64-bit
    // number, so the first character must be a digit.
    if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
    char* end = nullptr;
    // The C conversions set errno on failure but do not clear it on success, so an older error
    // would otherwise look like one of this call.
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    // Stopping before the end means stray characters, as in "12x"; errno reports a number too
    // large for the type.
    if (end != s.c_str() + s.size() || errno != 0) return std::nullopt;
    return v;
}

std::optional<std::int32_t> ReadInt(std::string_view word) {
    const std::string s(word);
    char* end = nullptr;
    errno = 0;
    // Parsed in the wider type first, so 2147483648 is seen as out of range instead of being cut
    // down to 32 bits.
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || end != s.c_str() + s.size() || errno != 0 || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<float> ReadFloat(std::string_view word) {
    const std::string s(word);
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    // strtof also accepts "inf" and "nan", which the finite check turns away.
    if (s.empty() || end != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> ReadFlag(std::string_view word) {
    if (word == "1") return true;
    if (word == "0") return false;
    return std::nullopt;
}

// A number within [low, high], or nothing.
auto FloatWithin(float low, float high) {
    return [low, high](std::string_view word) -> std::optional<float> {
        const std::optional<float> v = ReadFloat(word);
        return v && *v >= low && *v <= high ? v : std::nullopt;
    };
}

std::optional<std::uint64_t> ReadFrameCount(std::string_view word) {
    const std::optional<std::uint64_t> v = ReadUnsigned(word);
    // Zero is refused too, since frames are counted from 1.
    return v && *v >= 1 && *v <= InputRecording::kMaxFrames ? v : std::nullopt;
}

// A header line: its one value and where it stood.
struct HeaderValue {
    std::string_view word;
    // Kept because a value is parsed only at the 'events' line, while its error should point at
    // the line it was written on.
    std::size_t line = 0;
};

std::optional<engine::Vec2> ReadPosition(std::string_view x, std::string_view y) {
    const std::optional<float> px = ReadFloat(x), py = ReadFloat(y);
    if (!px || !py || std::fabs(*px) > kLargestPosition || std::fabs(*py) > kLargestPosition) return std::nullopt;
    return engine::Vec2(*px, *py);
}

// One event line after its frame number; the message of what is wrong, or nothing.
std::optional<std::string> ReadEvent(const std::vector<std::string_view>& w, InputRecording::Event& e) {
    // The caller must pass at least two words, the frame number and the event name.
    std::size_t type = 0;
    while (type < kEventNames.size() && kEventNames[type] != w[1]) ++type;
    if (type == kEventNames.size())
        return fmt::format("unknown event '{}' (press, move, release, keyDown, keyUp, frameTime, display)", w[1]);
    e.type = static_cast<EventType>(type);
    // The frame number and the name come before the arguments, hence n + 2: "1 display 540 960"
    // has n = 2 and four words. The check must come before w[2] or w[3] is read.
    const auto arguments = [&](std::size_t n, std::string_view what) -> std::optional<std::string> {
        if (w.size() != n + 2) return fmt::format("'{}' takes {}", w[1], what);
        return std::nullopt;
    };
    switch (e.type) {
        case EventType::Press:
        case EventType::Move: {
            if (auto bad = arguments(2, "x and y in pixels")) return bad;
            const std::optional<engine::Vec2> at = ReadPosition(w[2], w[3]);
            if (!at) return fmt::format("'{}' takes x and y in pixels, found '{} {}'", w[1], w[2], w[3]);
            e.at = *at;
            return std::nullopt;
        }
        case EventType::Release: return arguments(0, "nothing");
        case EventType::KeyDown:
        case EventType::KeyUp: {
            if (auto bad = arguments(1, "a key name")) return bad;
            const std::optional<engine::Key> key = InputRecording::KeyFromName(w[2]);
            if (!key) return fmt::format("unknown key '{}'", w[2]);
            e.key = *key;
            return std::nullopt;
        }
        case EventType::FrameTime: {
            if (auto bad = arguments(1, "seconds")) return bad;
            const std::optional<float> t = ReadFloat(w[2]);
            // The unit is seconds, so 0.016666668 passes while a value in milliseconds such as
            // 16.7 is refused.
            if (!t || *t <= 0 || *t > 1) return fmt::format("'frameTime' takes seconds above 0 and up to 1, found '{}'", w[2]);
            e.frameTime = *t;
            return std::nullopt;
        }
        case EventType::Display: {
            if (auto bad = arguments(2, "a width and a height in pixels")) return bad;
            const std::optional<std::int32_t> width = ReadInt(w[2]), height = ReadInt(w[3]);
            if (!width || !height || *width < 1 || *height < 1 || *width > kLargestDisplay || *height > kLargestDisplay)
                return fmt::format("'display' takes a width and a height from 1 to {} pixels", kLargestDisplay);
            e.width = *width;
            e.height = *height;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Writes the words in the order ReadEvent expects them. With a plain {}, fmt prints a float in the
// shortest form that reads back to the same value.
std::string EventText(const InputRecording::Event& e) {
    const std::string_view name = kEventNames[static_cast<std::size_t>(e.type)];
    switch (e.type) {
        case EventType::Press:
        case EventType::Move: return fmt::format("{} {} {} {}", e.frame, name, e.at.x, e.at.y);
        case EventType::Release: return fmt::format("{} {}", e.frame, name);
        case EventType::KeyDown:
        case EventType::KeyUp: return fmt::format("{} {} {}", e.frame, name, InputRecording::KeyName(e.key));
        case EventType::FrameTime: return fmt::format("{} {} {}", e.frame, name, e.frameTime);
        case EventType::Display: return fmt::format("{} {} {} {}", e.frame, name, e.width, e.height);
    }
    return {};
}

}  // namespace

std::string_view InputRecording::KeyName(engine::Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value outside the table falls back to a valid name instead of indexing past the end.
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("Escape");
}

std::optional<engine::Key> InputRecording::KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<engine::Key>(i);
    return std::nullopt;
}

std::string InputRecording::ToText() const {
    std::string text = fmt::format("{}\n# Played back by: huehauler --headless --replay FILE\n", kHeading);
    text += fmt::format("seed {}\nlevelIndex {}\nhighScores {}\ninputSensitivity {}\n", seed, start.levelIndex,
                        start.highScores, start.inputSensitivity);
    // {:d} prints a bool as 1 or 0; a plain {} would print true or false, which ReadFlag refuses.
    text += fmt::format("sounds {:d}\nmusic {:d}\nmusicVolume {}\nvibration {:d}\nsmoothCamera {:d}\n", start.sounds,
                        start.music, start.musicVolume, start.vibration, start.smoothCamera);
    text += fmt::format("frames {}\nevents\n", frames);
    for (const Event& e : events) text += EventText(e) + "\n";
    return text;
}

std::optional<InputRecording> InputRecording::FromFile(const std::string& path, std::string* error) {
    // The views made while parsing point into this text, which outlives the call to FromText; the
    // recording returned holds copies of the values and no views.
    const engine::TextFile file = engine::TextFile::Read(path, kMaxFileBytes);
    if (file.status != engine::TextFile::Status::Read) {
        *error = fmt::format("cannot read the replay '{}': {}", path, file.error);
        return std::nullopt;
    }
    return FromText(file.text, path, error);
}

std::optional<InputRecording> InputRecording::FromText(std::string_view text, std::string_view sourceName,
                                                       std::string* error) {
    InputRecording r;
    // The keys are views into `text`, as are the values.
    std::map<std::string_view, HeaderValue, std::less<>> header;
    bool headingRead = false, inEvents = false;
    std::size_t lineNumber = 0;
    // Reads lineNumber at the time of the call, so whoever wants another line named must set it
    // first.
    const auto fail = [&](const std::string& what) {
        *error = fmt::format("the replay '{}' is broken at line {}: {}", sourceName, lineNumber, what);
        return std::nullopt;
    };
    // Moves one header value into the recording; false (with the message) when it is missing
    // or malformed.
    const auto take = [&](std::string_view name, std::string_view expected, auto read, auto& target) {
        // A missing value is reported at the 'events' line, where lineNumber still stands; a
        // malformed one moves lineNumber back to its own line.
        const auto found = header.find(name);
        if (found == header.end()) {
            fail(fmt::format("'{}' is missing before 'events'", name));
            return false;
        }
        const auto value = read(found->second.word);
        if (!value) {
            lineNumber = found->second.line;
            fail(fmt::format("'{}' takes {}, found '{}'", name, expected, found->second.word));
            return false;
        }
        target = *value;
        return true;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Without a final newline, end is text.size() and pos goes one past it, so the last line
        // is still handled and the loop then stops.
        pos = end + 1;
        ++lineNumber;
        // Files with Windows line ends would otherwise fail the heading comparison, which takes
        // the line whole.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = Words(line);
        // Skipped only after being counted, so reported line numbers match the file. A '#' further
        // along a line starts no comment: "seed 42 # x" is refused for having too many words.
        if (w.empty() || w[0].starts_with('#')) continue;

        if (!headingRead) {
            if (line != kHeading) return fail(fmt::format("expected the heading '{}'", kHeading));
            headingRead = true;
            continue;
        }
        if (!inEvents) {
            if (w.size() == 1 && w[0] == "events") {
                const std::size_t eventsLine = lineNumber;
                // The && chain stops at the first failure, so `error` keeps the message of that
                // one value. The values are checked in this order, whatever their order in the
                // text.
                const bool complete =
                    take("seed", "a whole number >= 0", ReadUnsigned, r.seed) &&
                    take("levelIndex", "a whole number", ReadInt, r.start.levelIndex) &&
                    take("highScores", "a whole number", ReadInt, r.start.highScores) &&
                    take("inputSensitivity", "a number from 0 to 100", FloatWithin(0, 100), r.start.inputSensitivity) &&
                    take("sounds", "0 or 1", ReadFlag, r.start.sounds) && take("music", "0 or 1", ReadFlag, r.start.music) &&
                    take("musicVolume", "a number from 0 to 1", FloatWithin(0, 1), r.start.musicVolume) &&
                    take("vibration", "0 or 1", ReadFlag, r.start.vibration) &&
                    take("smoothCamera", "0 or 1", ReadFlag, r.start.smoothCamera) &&
                    take("frames", kFramesExpected, ReadFrameCount, r.frames);
                if (!complete) return std::nullopt;
                lineNumber = eventsLine;
                inEvents = true;
                continue;
            }
            if (std::find(kHeaderNames.begin(), kHeaderNames.end(), w[0]) == kHeaderNames.end())
                return fail(fmt::format("unknown line '{}'", line));
            if (w.size() != 2) return fail(fmt::format("'{}' takes one value", w[0]));
            // emplace leaves an existing entry alone and reports false, which is how a repeated
            // name is caught.
            if (!header.emplace(w[0], HeaderValue{w[1], lineNumber}).second)
                return fail(fmt::format("'{}' is given twice", w[0]));
            continue;
        }
        Event e;
        const std::optional<std::uint64_t> frame = ReadUnsigned(w[0]);
        // r.frames was filled in at the 'events' line, so with "frames 100" an event at frame 101
        // is refused.
        if (!frame || *frame < 1 || *frame > r.frames)
            return fail(fmt::format("expected a frame number from 1 to {}, found '{}'", r.frames, w[0]));
        // Equal frames are allowed and keep their written order. Going backwards is refused
        // because PlayFrame stops at the first event of another frame, and an event out of order
        // would hold back those behind it.
        if (!r.events.empty() && *frame < r.events.back().frame)
            return fail(fmt::format("frame {} comes after frame {}", *frame, r.events.back().frame));
        // Guards w[1], which ReadEvent reads without checking.
        if (w.size() < 2) return fail("the frame number has no event after it");
        e.frame = *frame;
        if (auto bad = ReadEvent(w, e)) return fail(*bad);
        r.events.push_back(e);
    }
    // Also reached by a text of nothing but blank lines and comments.
    if (!headingRead) {
        *error = fmt::format("the replay '{}' is empty", sourceName);
        return std::nullopt;
    }
    if (!inEvents) {
        *error = fmt::format("the replay '{}' ends before its 'events' line", sourceName);
        return std::nullopt;
    }
    // A recording with no events after the 'events' line is valid.
    return r;
}

void InputRecording::PlayFrame(std::uint64_t frame, engine::Scene& scene, std::size_t& next, float& frameTime) const {
    engine::Input& input = scene.input;
    // Call this for each frame in turn. If the next event belongs to frame 12 and that frame is
    // skipped, a call for 13 finds no match, and neither that event nor the later ones are played.
    for (; next < events.size() && events[next].frame == frame; ++next) {
        const Event& e = events[next];
        switch (e.type) {
            case EventType::Press: input.PressPointer(e.at); break;
            case EventType::Move: input.MovePointer(e.at); break;
            case EventType::Release: input.ReleasePointer(); break;
            case EventType::KeyDown: input.PressKey(e.key); break;
            case EventType::KeyUp: input.ReleaseKey(e.key); break;
            // Without such an event the caller's value stays as it was, so one event holds until
            // the next change.
            case EventType::FrameTime: frameTime = e.frameTime; break;
            case EventType::Display:
                scene.display.width = e.width;
                scene.display.height = e.height;
                break;
        }
    }
}

}  // namespace game
