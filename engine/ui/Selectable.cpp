#include "engine/ui/Selectable.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"

namespace engine {

// The target graphic may already be gone when the scene is torn down: no tint here.
Selectable::~Selectable() { Unlink(); }

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    if (!interactable) Unlink();
    ApplyTint();
}

void Selectable::OnDeactivated() { CancelPress(); }

void Selectable::BeginPress(UiInput& input, Vec2 position) {
    pressedBy = &input;
    ApplyTint();
    onPointerDown.Invoke(position);
    Pressed(position);
}

// The press is over before anyone hears of it, so a listener that closes the screen finds the
// control already released.
void Selectable::EndPress(Vec2 position, bool releasedOver) {
    pressedBy = nullptr;
    ApplyTint();
    onPointerUp.Invoke(position);
    Released(position, releasedOver);
}

void Selectable::CancelPress() {
    Unlink();
    ApplyTint();
}

void Selectable::Unlink() {
    if (!pressedBy) return;
    pressedBy->Forget(*this);
    pressedBy = nullptr;
}

void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    targetGraphic->SetTint(!interactable_ ? disabledTint : isPressed() ? pressedTint : normalTint);
}

}  // namespace engine
