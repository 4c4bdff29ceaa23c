// The one seeded random source of the program (--seed). Its own arithmetic, not <random>'s
// distributions, so a seed gives the same draws with every standard library (desktop and web).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EEDu) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t NextBits();

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends reachable.
    float Value();

    // The program-wide source every game rule draws from.
    static Random& Global();
    // A seed from the wall clock (below 10^9, so it is short to note down), for runs that
    // should differ from launch to launch.
    static std::uint64_t ClockSeed();

private:
    std::uint64_t state = 0;
};

}  // namespace engine
