// libFuzzer target: any bytes as the scene file (or, built with HUEHAULER_FUZZ_LEVELS, the
// levels file), the other file the real one of the assets folder, built and started as the
// program does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/LoadChecks.h"

namespace {

#ifdef HUEHAULER_FUZZ_LEVELS
constexpr load_checks::AuthoredFile kFile = load_checks::AuthoredFile::Levels;
#else
constexpr load_checks::AuthoredFile kFile = load_checks::AuthoredFile::Scene;
#endif

std::string scratchFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every rejected input logs its message; thousands a second would drown the fuzzer's own.
    engine::Log::SetConsoleEnabled(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "huehauler-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("huehauler fuzz: cannot make a scratch folder");
        std::exit(1);
    }
    scratchFolder = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto broken = load_checks::LoadAuthoredFile(kFile, {reinterpret_cast<const char*>(data), size},
                                                      HUEHAULER_SOURCE_ASSETS, scratchFolder);
    if (broken) {
        std::fprintf(stderr, "%s\n", broken->c_str());
        std::abort();
    }
    return 0;
}
