// Presses and drags of the primary pointer played into a windowed run at set moments, so a
// screenshot can show the game mid-play with nobody at the window (--press, --drag).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace app {

// One gesture: the pointer goes down at `from` at `start`, slides in a straight line to `to`
// and goes up there at `end`. A press has from == to and end == start: it is held for one frame.
struct ScriptedPointer {
    engine::Vec2 from{0};  // window pixels, origin top-left, y down; >= 0
    engine::Vec2 to{0};
    double start = 0;  // seconds after the start of the run, >= 0
    double end = 0;    // >= start
};

// "X,Y@T", e.g. "270,800@1.5"; nothing when malformed.
std::optional<ScriptedPointer> ParsePress(std::string_view text);
// "X1,Y1:X2,Y2@T1-T2", e.g. "270,800:400,800@2-2.5"; nothing when malformed or T2 < T1.
std::optional<ScriptedPointer> ParseDrag(std::string_view text);

class PointerScript {
public:
    // Gestures play one after another in the order of their start; one that starts while an
    // earlier one is held waits for its release.
    explicit PointerScript(std::vector<ScriptedPointer> gestures);

    // Plays what is due by `time` (seconds after the start) into `input`; called once a frame
    // after the platform has polled its events, so the script has the last word.
    void Apply(engine::Input& input, double time);

    bool finished() const { return next >= gestures.size(); }

private:
    std::vector<ScriptedPointer> gestures;
    std::size_t next = 0;  // the gesture being held or the next to start
    bool holding = false;
};

}  // namespace app
