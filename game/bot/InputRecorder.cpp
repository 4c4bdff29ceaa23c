/*
 * Compares each frame's input with what the previous frame left and writes events only for the
 * differences, so a frame like the one before adds none. Setup must come before Begin, which
 * captures the progress through the stored links. Each event carries its frame number, and within
 * a frame the order is frame time, display, pointer, keys.
 */
#include "game/bot/InputRecorder.h"

#include "engine/core/Scene.h"

namespace game {

using EventType = InputRecording::EventType;

void InputRecorder::Setup(const SceneLinks& sceneLinks, std::uint64_t seed, Finished whenFinished) {
    links = sceneLinks;
    recording_.seed = seed;
    finished = std::move(whenFinished);
}

void InputRecorder::Begin() { recording_.start = StartingProgress::Capture(links); }

void InputRecorder::Add(EventType type) {
    InputRecording::Event e;
    e.frame = scene().time.frameCount;
    e.type = type;
    recording_.events.push_back(e);
}

void InputRecorder::FrameUpdate() {
    engine::Scene& s = scene();
    recording_.frames = s.time.frameCount;
    // The last values start at 0, so the first frame with a nonzero frame time or display size
    // writes it down.
    if (s.time.unscaledDeltaTime != lastFrameTime) {
        Add(EventType::FrameTime);
        recording_.events.back().frameTime = lastFrameTime = s.time.unscaledDeltaTime;
    }
    if (s.display.width != lastWidth || s.display.height != lastHeight) {
        Add(EventType::Display);
        recording_.events.back().width = lastWidth = s.display.width;
        recording_.events.back().height = lastHeight = s.display.height;
    }
    RecordPointer(s.input.pointer);
    RecordKeys(s.input);
}

// The fewest presses, moves and releases that turn the previous frame's pointer into this one:
// a release that ends an earlier press comes first, a press carries the frame's position, and a
// press and release within one frame are both kept.
void InputRecorder::RecordPointer(const engine::PointerState& pointer) {
    bool down = lastPointer.held;
    bool released = false;
    if (!pointer.pressed && pointer.position != lastPointer.position) {
        Add(EventType::Move);
        recording_.events.back().at = pointer.position;
    }
    const auto release = [&] {
        Add(EventType::Release);
        down = false;
        released = true;
    };
    const auto press = [&] {
        Add(EventType::Press);
        recording_.events.back().at = pointer.position;
        down = true;
    };
    if (down && pointer.released) release();
    if (pointer.pressed) press();
    // When a finger that was down goes up, down and up again in one frame, the release and press
    // are already written; `released` skips this line and the last test writes the final release.
    if (pointer.released && !released) release();
    if (pointer.held && !down) press();
    if (!pointer.held && down) release();
    lastPointer = pointer;
}

void InputRecorder::RecordKeys(const engine::Input& input) {
    for (std::size_t i = 0; i < lastKeys.size(); ++i) {
        const auto key = static_cast<engine::Key>(i);
        bool down = lastKeys[i];
        const auto change = [&](EventType type) {
            Add(type);
            recording_.events.back().key = key;
            down = type == EventType::KeyDown;
        };
        if (input.keyPressed[i]) {
            // A key already down that is pressed again must have come up in between, so its KeyUp
            // goes first.
            if (down) change(EventType::KeyUp);
            change(EventType::KeyDown);
        }
        if (!input.keyHeld[i] && down) change(EventType::KeyUp);
        lastKeys[i] = input.keyHeld[i];
    }
}

void InputRecorder::OnQuit() {
    if (handedOver || !finished) return;
    // Set before the call, so a quit raised from within it cannot hand over twice. The receiver
    // gets a reference to this component's own recording and must copy whatever it keeps longer.
    handedOver = true;
    finished(recording_);
}

}  // namespace game
