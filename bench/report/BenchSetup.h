// Where one report run finds what it measures, and the seed all its games start from.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct BenchSetup {
    std::string buildFolder;   // holds huehauler, huehauler-bare-window, the probe and assets/
    std::string assetsFolder;  // buildFolder/assets
    std::uint64_t seed = 7;
};

}  // namespace bench
