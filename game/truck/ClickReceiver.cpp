/*
 * Tracks a press on a UI element: activation and deactivation clear it, ClickStart records the
 * pointer, ClickEnd releases it.
 */
#include "game/truck/ClickReceiver.h"

#include "engine/core/Scene.h"

namespace game {

void ClickReceiver::OnActivated() {
    isTouching = false;
    inputX = 0;
    const int width = scene().display.width;
    // The full screen width spans four times maxSawPosX: 2.5 over 1000 pixels gives 0.01 units per
    // pixel.
    unitsPerPixel = width > 0 ? maxSawPosX / static_cast<float>(width) * 4.0f : 0.0f;
}

void ClickReceiver::OnDeactivated() {
    isTouching = false;
    inputX = 0;
}

void ClickReceiver::ClickStart() {
    isTouching = true;
    anchorPos = prevMousePos = scene().input.pointer.position;
}

void ClickReceiver::Drag() {}

void ClickReceiver::ClickEnd() {
    isTouching = false;
    inputX = 0;
}

bool ClickReceiver::EqualSign(float a, float b) { return (a <= 0 && b <= 0) || (a >= 0 && b >= 0); }

bool ClickReceiver::OppositeSigns(float a, float b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

}  // namespace game
