#include "engine/core/Random.h"

#include <chrono>

namespace engine {

std::uint64_t Random::ClockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(ticks) % 1000000000u;
}

void Random::Seed(std::uint64_t seed) {
    state = seed;
    NextBits();
}

// SplitMix64: tiny, fast, and good enough for gameplay draws.
std::uint64_t Random::NextBits() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without a modulo bias worth measuring.
    const std::uint64_t r = (NextBits() >> 32) * span >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value() {
    constexpr std::uint32_t kSteps = (1u << 24) - 1;  // 24 bits: every step is exact in a float
    const auto bits = static_cast<std::uint32_t>(NextBits() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kSteps);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random& Random::Global() {
    static Random random;
    return random;
}

}  // namespace engine
