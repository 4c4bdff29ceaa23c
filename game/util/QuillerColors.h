// Stateless colour operations shared by the game: random saturated colours and light tints,
// two- and three-stop gradients, approximate comparison and a log test of rich-text colours.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

class QuillerColors final : public engine::Component {
public:
    // One channel at 1, one at 0, the third uniform in [0, 1], in a random order; alpha 1.
    static engine::Color RandomNiceColor();
    // The same shuffle of 1, 0.85 and a uniform value in [0.85, 1]: every channel in [0.85, 1].
    static engine::Color RandomLightTint();
    // Red at 0, yellow at 0.5, green at 1; pure red below 0 and pure green above 1.
    static engine::Color RedYellowGreenGradient(float part);
    // Green at 0, yellow at 0.5, red at 1.
    static engine::Color GreenYellowRedGradient(float part);
    // a at 0, b at 0.5, c at 1, all four channels interpolated; clamped outside [0, 1].
    static engine::Color TripleColorGradient(engine::Color a, engine::Color b, engine::Color c, float part);
    // True when each of r, g and b differs by less than the threshold; alpha is ignored.
    static bool EqualColors(engine::Color c1, engine::Color c2, float filterThreshold);
    static bool EqualColors(engine::Color c1, engine::Color c2) { return EqualColors(c1, c2, 0.025f); }
    static void TestConsoleColors();
};

}  // namespace game
