// The inputs the fuzzers start from (fuzz/corpus/<target>/) and every input one of them found a
// fault with (fuzz/regressions/<target>/), replayed through the same checks in the normal build,
// so a fault once fixed stays fixed without running the fuzzers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "fuzz/LoadChecks.h"
#include "reliability/SpawnedProgram.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

// The saved inputs of one fuzz target, in a stable order.
std::vector<fs::path> SavedInputs(const std::string& target) {
    const fs::path fuzzFolder = fs::path(testing_support::SourceAssetsFolder()).parent_path() / "fuzz";
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fuzzFolder / kind / target;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// The loads write their own messages; only the broken promises matter here.
class QuietLog {
public:
    QuietLog() { engine::Log::SetConsoleEnabled(false); }
    ~QuietLog() { engine::Log::SetConsoleEnabled(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

void ReplayAuthored(const std::string& target, load_checks::AuthoredFile which) {
    const std::vector<fs::path> inputs = SavedInputs(target);
    ASSERT_FALSE(inputs.empty()) << "no saved inputs for " << target;
    const std::string scratch = testing_support::MakeTemporaryFolder();
    QuietLog quiet;
    for (const fs::path& input : inputs) {
        const auto broken = load_checks::LoadAuthoredFile(which, reliability::ReadWholeFile(input.string()),
                                                          testing_support::SourceAssetsFolder(), scratch);
        EXPECT_EQ(broken, std::nullopt) << input;
    }
    testing_support::RemoveFolder(scratch);
}

}  // namespace

TEST(LoadRegression, PreferencesInputs) {
    const std::vector<fs::path> inputs = SavedInputs("preferences");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs)
        EXPECT_EQ(load_checks::ReadPreferencesText(reliability::ReadWholeFile(input.string())), std::nullopt) << input;
}

TEST(LoadRegression, SceneInputs) { ReplayAuthored("scene", load_checks::AuthoredFile::Scene); }

TEST(LoadRegression, LevelsInputs) { ReplayAuthored("levels", load_checks::AuthoredFile::Levels); }
