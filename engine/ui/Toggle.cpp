/*
 * Keeps an on/off state that a click flips, and after each change has ApplyLook bring the linked
 * graphic and knob into line.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ApplyLook();
}

void Toggle::Begin() {
    Selectable::Begin();
    ApplyLook();
}

void Toggle::Released(Vec2 /*position*/, bool releasedOver) {
    if (releasedOver) SetIsOn(!isOn_);
}

void Toggle::ApplyLook() {
    if (graphic) graphic->SetEnabled(isOn_);
    if (knob) {
        const float end = isOn_ ? 1.0f : 0.0f;
        // Anchor and pivot move together: at 1 the knob's right edge meets its parent's.
        knob->anchorMin.x = knob->anchorMax.x = knob->pivot.x = end;
    }
}

}  // namespace engine
