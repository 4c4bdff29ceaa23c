/*
 * Maps a value in a range to a fraction along one axis and back. Pointer positions become values
 * through SetFromPointer, and the setters constrain the value, move the fill and handle anchors,
 * and only then notify listeners, who therefore see the slider already updated.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The axis a direction runs along (0: x, 1: y) and whether it runs against the pixel axis
// (y grows downward, so bottom-to-top is reversed).
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom ? 1 : 0;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::BottomToTop;
}

}  // namespace

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (maxValue_ == minValue_) return 0;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    const float old = value_;
    value_ = Constrained(value_);
    ApplyLook();
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    wholeNumbers_ = wholeNumbers;
    // Passing the same range again re-constrains the current value and notifies if rounding
    // changed it.
    SetRange(minValue_, maxValue_);
}

void Slider::SetValue(float value) {
    const float old = value_;
    SetValueWithoutNotify(value);
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Constrained(value);
    ApplyLook();
}

void Slider::Begin() {
    Selectable::Begin();
    ApplyLook();
}

float Slider::Constrained(float value) const {
    // The ends are ordered first because std::clamp needs low <= high and the range may run
    // downward, such as 10 to 0.
    const float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetFromPointer(Vec2 position) {
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    const Rect r = own->PixelRect();
    const int axis = AxisOf(direction);
    const float start = axis == 0 ? r.x : r.y;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return;
    float t = std::clamp((position[axis] - start) / length, 0.0f, 1.0f);
    // Bottom to top, with the top at 100, length 200 and the pointer at 150, t goes from 0.25 to
    // 0.75; a range of 0 to 10 gives 7.5.
    if (Reversed(direction)) t = 1 - t;
    SetValue(minValue_ + t * (maxValue_ - minValue_));
}

// Across the axis the fill and the handle always span the slider, so a change of direction
// leaves nothing of the old axis behind.
void Slider::ApplyLook() {
    const int axis = AxisOf(direction);
    const int across = 1 - axis;
    const bool reversed = Reversed(direction);
    const float t = normalizedValue();
    if (fillRect) {
        // Reversed, the fill grows from the far end: t = 0.3 spans 0.7 to 1.
        fillRect->anchorMin[axis] = reversed ? 1 - t : 0;
        fillRect->anchorMax[axis] = reversed ? 1 : t;
        fillRect->anchorMin[across] = 0;
        fillRect->anchorMax[across] = 1;
    }
    if (handleRect) {
        // Both anchors meet at one point, so the handle's length along the axis comes from its own
        // sizeDelta.
        handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = reversed ? 1 - t : t;
        handleRect->anchorMin[across] = 0;
        handleRect->anchorMax[across] = 1;
    }
}

}  // namespace engine
