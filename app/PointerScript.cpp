/*
 * Turns gesture texts into timed pointer movements and plays them into the input one at a time.
 * The parsers split a text at its separators and refuse the whole of it if any number is bad. The
 * script sorts its gestures by start, then each call to Apply takes at most one step: press, move,
 * or move and release. It relies on being called once a frame with a time that does not run
 * backwards.
 */
#include "app/PointerScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {
namespace {

// A whole-text finite number >= 0.
std::optional<double> NonNegative(std::string_view text) {
    const std::string s(text);
    // strtod would skip leading spaces and accept a sign, so both are turned away first; even "-0"
    // is refused.
    if (s.empty() || s[0] == '-' || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // Stopping short of the end means trailing text, as in "12px"; errno catches values out of
    // range, and isfinite catches "inf" and "nan".
    if (end != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "X,Y"
std::optional<engine::Vec2> Point(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = NonNegative(text.substr(0, comma));
    // A second comma lands in this part and makes it fail.
    const auto y = NonNegative(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
}

// Splits "WHERE@WHEN" at its only '@'.
bool SplitAt(std::string_view text, std::string_view& where, std::string_view& when) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return false;
    where = text.substr(0, at);
    when = text.substr(at + 1);
    return true;
}

}  // namespace

std::optional<ScriptedPointer> ParsePress(std::string_view text) {
    std::string_view where, when;
    if (!SplitAt(text, where, when)) return std::nullopt;
    const auto point = Point(where);
    const auto time = NonNegative(when);
    if (!point || !time) return std::nullopt;
    return ScriptedPointer{*point, *point, *time, *time};
}

std::optional<ScriptedPointer> ParseDrag(std::string_view text) {
    std::string_view where, when;
    if (!SplitAt(text, where, when)) return std::nullopt;
    const std::size_t colon = where.find(':');
    const std::size_t dash = when.find('-');  // times are never negative, so a dash only separates
    if (colon == std::string_view::npos || dash == std::string_view::npos) return std::nullopt;
    const auto from = Point(where.substr(0, colon));
    const auto to = Point(where.substr(colon + 1));
    const auto start = NonNegative(when.substr(0, dash));
    const auto end = NonNegative(when.substr(dash + 1));
    if (!from || !to || !start || !end || *end < *start) return std::nullopt;
    // "270,800:400,800@2-2.5" gives from (270,800), to (400,800), start 2 and end 2.5.
    return ScriptedPointer{*from, *to, *start, *end};
}

PointerScript::PointerScript(std::vector<ScriptedPointer> gesturesToPlay) : gestures(std::move(gesturesToPlay)) {
    // Stable, so gestures with equal starts play in the order given.
    std::stable_sort(gestures.begin(), gestures.end(),
                     [](const ScriptedPointer& a, const ScriptedPointer& b) { return a.start < b.start; });
}

void PointerScript::Apply(engine::Input& input, double time) {
    if (holding) {
        const ScriptedPointer& g = gestures[next];
        const double span = g.end - g.start;
        // For a drag from 2 to 2.5, time 2.25 gives 0.5, the midpoint. A press has no span, so it
        // takes 1 and avoids dividing by zero.
        const double along = span > 0 ? std::clamp((time - g.start) / span, 0.0, 1.0) : 1.0;
        input.MovePointer(g.from + (g.to - g.from) * static_cast<float>(along));
        if (time >= g.end) {
            input.ReleasePointer();
            holding = false;
            ++next;
        }
        // A release and the next press never share a frame, or the game would see neither edge.
        return;
    }
    if (!finished() && time >= gestures[next].start) {
        input.PressPointer(gestures[next].from);
        holding = true;
    }
}

}  // namespace app
