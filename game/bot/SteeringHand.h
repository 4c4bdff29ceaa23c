// The greedy bot's hand: one finger on the screen that drags the truck sideways at a wanted
// speed, using only the pointer input a player's finger makes.
//
// The truck's steering measures the finger's horizontal movement between two physics steps, in
// pixels, adds |dx|^1.15 (with its sign) times its strafe gain to the sideways speed, stops a
// slide at once when dragged against it, and lets the speed decay by 1/1.5 per step when the
// finger is still or lifted. The hand inverts that rule each frame: it picks the sideways speed
// it wants, works out the drag the next step must see to get there, and puts the finger where
// the last step left it plus that drag. A frame without a physics step leaves the drag unspent
// and the next frame replaces it, so no drag is ever counted twice.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace game {

class Player;

class SteeringHand {
public:
    // Drag just past the steering's dead zone of 0.1 pixel: it keeps a slide going.
    static constexpr float kHoldDrag = 0.15f;
    // Where the finger rests, as fractions of the window, and how far it may wander sideways
    // before it is lifted and put back (clear of the pause control in the top corner).
    static constexpr float kRestX = 0.5f, kRestY = 0.65f;
    static constexpr float kReach = 0.35f;

    // Writes this frame's pointer input so the truck's sideways speed moves toward `wantedVx`
    // (world units per second; beyond the truck's maxStrafe counts as maxStrafe).
    void Steer(engine::Scene& scene, const Player& truck, float wantedVx);
    // Lifts the finger if it is down.
    static void Lift(engine::Scene& scene);

    // The horizontal drag, pixels per physics step, that moves a sideways speed `vx` toward
    // `wantedVx` (world units per second) under the truck's rule; `gainPerPixel` is the
    // truck's strafe acceleration times the input sensitivity (> 0).
    static float DragFor(float vx, float wantedVx, float gainPerPixel);

private:
    engine::Vec2 anchor{0};         // where the finger was at the last physics step, pixels
    std::uint64_t stepsSeen = 0;    // the scene's step count when the anchor was taken
};

}  // namespace game
