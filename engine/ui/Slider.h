// A value in a range, shown by a fill that grows from the start end and a handle that rides
// at the value, and set by pressing and dragging along the slider: the pointer's place along
// the slider's own rect maps to the range (clamped to its ends) for as long as it is held.
#pragma once

#include <cstdint>

#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable {
public:
    // The end the value grows from toward the other.
    enum class Direction : std::uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Direction direction = Direction::LeftToRight;
    // The slider sets their anchors: along the axis the fill spans start..value and the handle
    // sits at the value; across it both span the slider. Not owned.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;

    UiEvent<float> onValueChanged;  // the new value, only when it changed

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    // The value as a fraction of the range: 0 at minValue, 1 at maxValue (0 for an empty range).
    float normalizedValue() const;

    // The range may be given either way round; the value is kept inside it. Changing the range
    // or the rounding re-clamps the value, telling listeners when that moves it.
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool wholeNumbers);
    // Clamped into the range and, with whole numbers, rounded to the nearest integer.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void Begin() override;  // brings links set after the last change into line

protected:
    void Pressed(Vec2 position) override { SetFromPointer(position); }
    void Dragged(Vec2 position) override { SetFromPointer(position); }

private:
    float Constrained(float value) const;
    void SetFromPointer(Vec2 position);
    void ApplyLook();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
