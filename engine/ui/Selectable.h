// Base of the controls that answer presses (Button, Toggle, Slider). On its own it is a plain
// press-and-release receiver: bind onPointerDown / onPointerUp to anything that wants to know
// when a finger went down on the element and came up again.
//
// A press lands on the topmost raycast-target graphic under the pointer (see UiInput.h) and is
// answered by the nearest Selectable on that graphic's object or above it, so a label or icon
// inside a button leaves its press to the button.
//
// Listeners may deactivate the control (closing its screen) but must not destroy its object
// from inside the call; a pressed control that is deactivated forgets the press.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class UiInput;

class Selectable : public Component {
public:
    ~Selectable() override;

    Graphic* targetGraphic = nullptr;  // tinted to show the state; not owned
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    UiEvent<Vec2> onPointerDown;  // window pixels of the press
    UiEvent<Vec2> onPointerUp;    // window pixels of the release, wherever it happened

    bool interactable() const { return interactable_; }
    // A control that is not interactable still takes the presses that land on it (nothing
    // under it gets them) but does nothing with them.
    void SetInteractable(bool interactable);
    bool isPressed() const { return pressedBy != nullptr; }

    void Begin() override { ApplyTint(); }
    void OnDeactivated() override;

protected:
    // What the control does with a press; called after the state and tint are updated.
    virtual void Pressed(Vec2 /*position*/) {}
    virtual void Dragged(Vec2 /*position*/) {}
    // releasedOver: the release was over this same control (the topmost target there is its).
    virtual void Released(Vec2 /*position*/, bool /*releasedOver*/) {}

private:
    friend class UiInput;
    void BeginPress(UiInput& input, Vec2 position);
    void Drag(Vec2 position) { Dragged(position); }
    void EndPress(Vec2 position, bool releasedOver);
    void CancelPress();  // the press ends without a release: no events
    void Unlink();       // drops the press on both sides, leaving the tint alone
    void ApplyTint();

    bool interactable_ = true;
    UiInput* pressedBy = nullptr;  // the input that holds this control pressed
};

}  // namespace engine
