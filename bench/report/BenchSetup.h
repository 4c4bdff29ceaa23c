// Where one report run finds what it measures, and the seed all its games start from.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct BenchSetup {
    std::string buildFolder;   // holds huehauler, huehauler-bare-window, the probe and assets/
    std::string assetsFolder;  // buildFolder/assets
    std::string dataFolder;    // where a window run in this process keeps its shader programs ("" none)
    std::uint64_t seed = 7;
};

}  // namespace bench
