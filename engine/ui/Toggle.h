// An on/off control flipped by a click (press and release over it). Its look follows the
// state: `graphic` (a checkmark) is shown only while on, and `knob` (a switch's thumb) sits flush
// against the left end of its parent while off and against the right end while on.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class RectTransform;

class Toggle final : public Selectable {
public:
    Graphic* graphic = nullptr;    // enabled while on; not owned
    RectTransform* knob = nullptr; // moved between the ends; not owned

    UiEvent<bool> onValueChanged;  // the new state, only when it changed

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    // For code that mirrors a setting into the control: the look follows, listeners are not told.
    void SetIsOnWithoutNotify(bool on);

    void Begin() override;  // brings links set after the last change into line

protected:
    void Released(Vec2 position, bool releasedOver) override;

private:
    void ApplyLook();

    bool isOn_ = false;
};

}  // namespace engine
