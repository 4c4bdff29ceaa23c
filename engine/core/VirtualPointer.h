// Steering without a touch screen: held keys (or a game controller's stick) drive the primary
// pointer as a finger would, so every rule that reads the pointer works unchanged. While a
// steering key is held the pointer is pressed at the screen centre and slides sideways at a
// steady rate; letting go of every steering key releases it. Enter or Up (or Tap) presses and
// releases at the centre, a tap. A real touch or mouse press always wins: the virtual pointer
// lets go (Yield) and stays out of the way until the real pointer is released.
//
// The platform calls it once per frame after its events, between Input::BeginFrame and the
// scene's frame:
//   input.BeginFrame(); <events>; virtualPointer.Update(input, display, lastFrameSeconds, realDown);
#pragma once

#include <cstdint>

#include "engine/core/Input.h"

namespace engine {

class VirtualPointer {
public:
    // Sideways speed at full deflection, in screen widths per second.
    static constexpr float kWidthsPerSecond = 0.6f;

    // Stick deflection (0..1) below which the stick counts as centred.
    static constexpr float kStickDeadZone = 0.25f;

    // Left (-1) to right (+1), as the controller reports it; inside the dead zone it is 0.
    void SetStick(float x);
    // A tap at the next Update (a controller's button).
    void Tap() { tapQueued = true; }
    // A real pointer is going down: release the virtual one first, so the real press is a press.
    void Yield(Input& input);

    // `seconds` >= 0 since the last update; `realPointerDown` while a real finger or button is down.
    void Update(Input& input, const Display& display, float seconds, bool realPointerDown);

    bool holding() const { return hold != Hold::None; }

private:
    enum class Hold : std::uint8_t { None = 0, Steering = 1, Tapping = 2 };

    // -1..1 from the arrow keys, A and D, or else the stick.
    float Steering(const Input& input) const;

    Hold hold = Hold::None;
    float stickX = 0;
    bool tapQueued = false;
};

}  // namespace engine
