#include "engine/core/VirtualPointer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VirtualPointer::SetStick(float x) {
    stickX = std::fabs(x) < kStickDeadZone ? 0.0f : std::clamp(x, -1.0f, 1.0f);
}

void VirtualPointer::Yield(Input& input) {
    if (hold == Hold::None) return;
    input.ReleasePointer();
    hold = Hold::None;
}

float VirtualPointer::Steering(const Input& input) const {
    const float keys = static_cast<float>((input.KeyHeld(Key::Right) || input.KeyHeld(Key::D)) -
                                          (input.KeyHeld(Key::Left) || input.KeyHeld(Key::A)));
    return keys != 0 ? keys : stickX;
}

void VirtualPointer::Update(Input& input, const Display& display, float seconds, bool realPointerDown) {
    const bool tap = tapQueued || input.KeyDown(Key::Enter) || input.KeyDown(Key::Up);
    tapQueued = false;
    if (realPointerDown) return;
    if (hold != Hold::None && !input.pointer.held) hold = Hold::None;  // let go of elsewhere (focus lost)
    // Something else holds the pointer (a test, a recorded run): leave it alone.
    if (hold == Hold::None && input.pointer.held) return;

    const Vec2 centre{static_cast<float>(display.width) * 0.5f, static_cast<float>(display.height) * 0.5f};
    const float steering = Steering(input);

    // A tap lasts one frame: pressed in one, released in the next.
    if (hold == Hold::Tapping) {
        input.ReleasePointer();
        hold = Hold::None;
    }
    if (steering != 0) {
        if (hold == Hold::None) {
            // The press point is the centre; the slide starts from it in the next frame, as a
            // finger's drag is measured from where it went down.
            input.PressPointer(centre);
            hold = Hold::Steering;
        } else {
            // No clamp to the screen: a held key keeps steering as long as it is held.
            const float dx = steering * kWidthsPerSecond * static_cast<float>(display.width) * seconds;
            input.MovePointer({input.pointer.position.x + dx, input.pointer.position.y});
        }
        if (tap) {
            // Lift and put down again where the pointer is: the press edge of a tap while steering.
            input.ReleasePointer();
            input.PressPointer(input.pointer.position);
        }
        return;
    }
    if (hold == Hold::Steering) {
        input.ReleasePointer();
        hold = Hold::None;
    }
    if (tap && !input.pointer.held) {
        input.PressPointer(centre);
        hold = Hold::Tapping;
    }
}

}  // namespace engine
