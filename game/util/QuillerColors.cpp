/*
 * Mixes colours from plain channel arithmetic. The two random colours roll one value, then pass it
 * with a fixed high and low to a shared shuffle that deals the three out to red, green and blue.
 * Each such call makes three draws from the global random source, which shifts what later users of
 * that source get. The gradients hold no state and clamp their interpolation factor.
 */
#include "game/util/QuillerColors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {
namespace {

// Draw order matters for repeatable seeds: u first, then the red index, then the green index.
engine::Color ShuffledChannels(float high, float low, float u) {
    engine::Random& random = engine::Random::Global();
    float values[3] = {high, low, u};
    int count = 3;
    auto takeAt = [&](int index) {
        const float v = values[index];
        // Remove the first element equal to the chosen one (u may equal high or low).
        for (int i = 0; i < count; ++i) {
            // Exact comparison is enough because v was copied from this array. When two entries
            // are equal, removing either leaves the same values.
            if (values[i] == v) {
                std::copy(values + i + 1, values + count, values + i);
                --count;
                break;
            }
        }
        return v;
    };
    // The integer Range leaves out its upper bound. With {1, 0, 0.3}, index 2 gives red 0.3 and
    // leaves {1, 0}; index 0 then gives green 1, and blue gets the remaining 0.
    const float r = takeAt(random.Range(0, 3));
    const float g = takeAt(random.Range(0, 2));
    return {r, g, values[0], 1};
}

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

engine::Color QuillerColors::RandomNiceColor() {
    const float u = engine::Random::Global().Range(0.0f, 1.0f);
    return ShuffledChannels(1, 0, u);
}

engine::Color QuillerColors::RandomLightTint() {
    const float u = engine::Random::Global().Range(0.85f, 1.0f);
    return ShuffledChannels(1, 0.85f, u);
}

engine::Color QuillerColors::RedYellowGreenGradient(float part) {
    // At 0.25 this gives (1, 0.5, 0); at 0.75 the line below gives (0.5, 1, 0).
    if (part < 0.5f) return {1, Clamp01(2 * part), 0, 1};
    return {Clamp01(2 * (1 - part)), 1, 0, 1};
}

engine::Color QuillerColors::GreenYellowRedGradient(float part) { return RedYellowGreenGradient(1 - part); }

engine::Color QuillerColors::TripleColorGradient(engine::Color a, engine::Color b, engine::Color c, float part) {
    if (part <= 0.5f) return engine::Lerp(a, b, Clamp01(2 * part));
    // Maps the upper half back to 0..1: part 0.75 is halfway from b to c.
    return engine::Lerp(b, c, Clamp01(2 * (part - 0.5f)));
}

bool QuillerColors::EqualColors(engine::Color c1, engine::Color c2, float filterThreshold) {
    // The comparison is strict, so a threshold of 0 makes even identical colours unequal.
    return std::fabs(c1.r - c2.r) < filterThreshold && std::fabs(c1.g - c2.g) < filterThreshold &&
           std::fabs(c1.b - c2.b) < filterThreshold;
}

void QuillerColors::TestConsoleColors() {
    static constexpr const char* kNames[][2] = {
        {"white", "WHITE"}, {"yellow", "YELLOW"},   {"cyan", "CYAN"},   {"red", "RED"},   {"blue", "BLUE"},
        {"magenta", "MAGENTA"}, {"green", "GREEN"}, {"black", "BLACK"}, {"grey", "GREY"},
    };
    for (const auto& n : kNames) engine::Log::Infof("<color={}>Color test. {}.</color> {}.", n[0], n[1], n[1]);
}

}  // namespace game
