// The real program plays a run of levels with the greedy bot (--simulate) and its soak report
// must show a healthy run: every level ended, no position ever NaN or infinite, pools that stop
// growing early, resident memory that stays flat after the baseline level, and nothing from a
// sanitizer. HUEHAULER_SOAK_LEVELS sets the length (a short run by default; `make soak` runs
// 1000 levels under AddressSanitizer and UBSan).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "reliability/SpawnedProgram.h"
#include "support/TestGame.h"

namespace {

constexpr int kDefaultLevels = 20;
// Memory may wander by allocator noise, never by a level's worth of leaked objects.
constexpr long kResidentSlackKilobytes = 8 * 1024;
constexpr double kResidentSlackFraction = 0.05;

int LevelsWanted() {
    if (const char* text = std::getenv("HUEHAULER_SOAK_LEVELS")) {
        const int n = std::atoi(text);
        if (n > 0) return n;
    }
    return kDefaultLevels;
}

// The key=value fields of the last line holding `marker`; empty when there is none.
std::map<std::string, std::string> ReportFields(const std::string& errors, const std::string& marker) {
    std::map<std::string, std::string> fields;
    for (const std::string& line : reliability::Lines(errors)) {
        if (line.find(marker) == std::string::npos) continue;
        fields.clear();
        std::istringstream words(line);
        for (std::string word; words >> word;)
            if (const auto equals = word.find('='); equals != std::string::npos)
                fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return fields;
}

long Number(const std::map<std::string, std::string>& fields, const std::string& key) {
    const auto it = fields.find(key);
    return it == fields.end() ? -1 : std::atol(it->second.c_str());
}

}  // namespace

TEST(Soak, GreedyBotRunStaysHealthy) {
    const int levels = LevelsWanted();
    const std::string scratch = testing_support::MakeTemporaryFolder();
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory back (256 MB by default) and the resident size grows
    // as that fills, by a level's churn of allocations rather than by anything kept (some 11 MB
    // from level 10 to 20, against 1.5 MB with a 4 MB hold and 0.1 MB without the sanitizer).
    // A small hold fills before the baseline level, so the comparison sees what the game keeps.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=4";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
    // Seconds per level are generous for a sanitizer build on a loaded two-core machine.
    const reliability::ProgramRun run = reliability::RunProgram(
        {"--headless", "--simulate", "--levels", std::to_string(levels), "--seed", "7"}, scratch, 60.0 + 10.0 * levels);
    testing_support::RemoveFolder(scratch);

    ASSERT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    for (const char* sanitizer : {"runtime error", "AddressSanitizer", "LeakSanitizer"})
        EXPECT_EQ(run.errors.find(sanitizer), std::string::npos) << sanitizer;

    for (const std::string& line : reliability::Lines(run.errors))
        if (line.find(" soak ") != std::string::npos) std::printf("%s\n", line.c_str());

    const auto end = ReportFields(run.errors, "soak end ");
    ASSERT_FALSE(end.empty()) << "no closing soak line";
    EXPECT_EQ(Number(end, "levels"), levels);
    EXPECT_EQ(Number(end, "nonFinite"), 0);
    const long baselineLevel = Number(end, "baselineLevel");
    EXPECT_LE(Number(end, "poolsLastGrewAt"), baselineLevel) << end.at("pools");

    const long atBaseline = Number(end, "residentKBAtBaseline");
    const long atEnd = Number(end, "residentKBAtEnd");
    ASSERT_GT(atBaseline, 0);
    EXPECT_LE(atEnd, atBaseline + std::max(kResidentSlackKilobytes, static_cast<long>(atBaseline * kResidentSlackFraction)))
        << "resident memory at level " << baselineLevel << ": " << atBaseline << " kB, at the end: " << atEnd << " kB";
}
