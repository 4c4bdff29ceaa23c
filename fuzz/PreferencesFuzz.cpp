// libFuzzer target: any bytes as the text of the preferences file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/LoadChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto broken = load_checks::ReadPreferencesText({reinterpret_cast<const char*>(data), size});
    if (broken) {
        std::fprintf(stderr, "%s\n", broken->c_str());
        std::abort();
    }
    return 0;
}
