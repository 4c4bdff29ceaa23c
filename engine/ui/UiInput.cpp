/*
 * Turns the pointer's state into a press on one control at a time, found by hit-testing the
 * canvases. FrameUpdate sets pressed_ and clears it on release, Forget clears it if the control
 * goes away sooner, and the destructor clears the control's own link back to this component.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

UiHit TopmostHit(const std::vector<Canvas*>& canvases, Vec2 position) {
    // The list is in drawing order, so walking it backwards tries the canvas drawn on top first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (UiHit hit = UiTree::Raycast(**it, position)) return hit;
    return {};
}

}  // namespace

UiInput::~UiInput() {
    if (pressed_) pressed_->pressedBy = nullptr;
}

UiHit UiInput::Raycast(Scene& scene, Vec2 position) {
    std::vector<Canvas*> canvases;
    Canvas::CollectRoots(scene, canvases);
    return TopmostHit(canvases, position);
}

UiHit UiInput::RaycastNow(Vec2 position) {
    Canvas::CollectRoots(scene(), canvases);
    return TopmostHit(canvases, position);
}

// `pressed_` is cleared before a control hears of its release, and nothing here touches the
// control after calling it: its listeners may switch whole screens.
void UiInput::FrameUpdate() {
    const PointerState& pointer = scene().input.pointer;
    if (pointer.pressed) {
        if (pressed_) pressed_->CancelPress();
        const UiHit hit = RaycastNow(pointer.position);
        pressStartedOnUi_ = static_cast<bool>(hit);
        lastPosition = pointer.position;
        if (hit.interactable) {
            pressed_ = hit.handler;
            pressed_->BeginPress(*this, pointer.position);
        }
    } else if (pressed_ && pointer.held && pointer.position != lastPosition) {
        lastPosition = pointer.position;
        pressed_->Drag(pointer.position);
    }
    if (pointer.released && pressed_) {
        Selectable* control = pressed_;
        pressed_ = nullptr;
        // Compares controls, not graphics: a press on a toggle's checkmark released on its box
        // still counts as over.
        const bool over = RaycastNow(pointer.position).handler == control;
        control->EndPress(pointer.position, over);
    }
}

void UiInput::OnDeactivated() {
    if (pressed_) pressed_->CancelPress();
}

void UiInput::Forget(const Selectable& control) {
    // A call from a control other than the pressed one leaves the current press alone.
    if (pressed_ == &control) pressed_ = nullptr;
}

}  // namespace engine
