// The level designer's tools --dump-level and --check-levels, spawned as a designer runs them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Toml.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

// Spawn hands this to posix_spawn so that the child runs with the test's own environment. POSIX
// leaves the declaration to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The program beside this test's build folder (build/tests/.. or build-asan/tests/..).
std::string ProgramPath() { return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "huehauler").string(); }

// A file that is missing or cannot be opened reads as an empty string, so a run that never started
// still gives a usable result. Binary mode keeps the bytes as the program wrote them.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test owns one temporary folder that holds the data folder, the captured output and any
// edited asset files. Every launch goes through Spawn, which blocks until the program has ended,
// so a test can launch it several times and compare the results.
class DumpLevel : public ::testing::Test {
protected:
    // The status stays -1 when the program could not be started. Otherwise it is the exit code, or
    // 128 plus the signal number when a signal ended the program.
    struct Run {
        int status = -1;
        std::string out;
        std::string errors;
    };

    void SetUp() override {
        // A skip here leaves SetUp at once and the test body does not run, but TearDown still
        // does. The folder name is then still empty, which is why TearDown checks it before
        // removing anything.
        if (!fs::exists(ProgramPath())) GTEST_SKIP() << "the program is not built: " << ProgramPath();
        folder = testing_support::MakeTemporaryFolder();
    }
    void TearDown() override {
        if (!folder.empty()) testing_support::RemoveFolder(folder);
    }

    Run Dump(const std::vector<std::string>& arguments) { return Spawn("--dump-level", arguments); }
    Run Check(const std::vector<std::string>& arguments) { return Spawn("--check-levels", arguments); }

    // The program running `tool` with the source assets (unless `arguments` name others), a data
    // folder of its own and `arguments`.
    Run Spawn(const std::string& tool, const std::vector<std::string>& arguments) {
        const std::string assets = testing_support::SourceAssetsFolder();
        std::vector<std::string> argv = {ProgramPath(), "--headless", tool, "--data-dir", folder + "/data"};
        // A default file is added only when the test does not name that option itself. With
        // {"--levels", path} in the arguments, only --scene is filled in from the source assets,
        // so no option is given twice.
        for (const char* file : {"--scene", "--levels"})
            if (std::find(arguments.begin(), arguments.end(), file) == arguments.end())
                argv.insert(argv.end(), {file, assets + (file == std::string("--scene") ? "/scene.toml" : "/levels.toml")});
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> raw;
        // The raw pointers point into the strings of argv, so argv must not grow or change from
        // here until the spawn. The list has to end with a null pointer, as for any exec call.
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);

        const std::string outPath = folder + "/stdout.txt", errorsPath = folder + "/stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both streams go to files and not to pipes, so the program cannot block on a full pipe
        // while the test waits for it. O_TRUNC matters because every launch of a test reuses the
        // same two paths: a shorter second output would otherwise keep the tail of the first.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Run run;
        // posix_spawn returns 0 on success and an error number otherwise. There is a child to wait
        // for only in the first case.
        if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
            int waitStatus = 0;
            // The wait comes before the files are read, so that they hold everything the program
            // wrote.
            waitpid(pid, &waitStatus, 0);
            // A crash cannot pass for an expected exit code: an abort, signal 6, gives 134, while
            // the tests look for 0, 1 or 2.
            run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadFile(outPath);
        run.errors = ReadFile(errorsPath);
        return run;
    }

    std::string folder;
};

// The authored levels file.
const toml::table& AuthoredLevels() {
    // Parsed once, at the first call, and kept for the whole run. A file that does not parse gives
    // an empty table, so lookups find nothing and the expectations that use them fail.
    static const toml::table levels = [] {
        toml::parse_result parsed = toml::parse_file(testing_support::SourceAssetsFolder() + "/levels.toml");
        return parsed ? std::move(parsed).table() : toml::table{};
    }();
    return levels;
}

// A null pattern gives an empty list. An entry that is not a string becomes an empty name, so the
// list keeps the length of the array.
std::vector<std::string> ZoneNames(const toml::array* pattern) {
    std::vector<std::string> zones;
    if (pattern)
        for (const toml::node& zone : *pattern) zones.push_back(zone.value_or(std::string()));
    return zones;
}

}  // namespace

// Checks the printed document against the authored pattern and against positions worked out from
// one another: the ten opening boxes first, then the finish area, measured from the point where
// the last zone ended.
TEST_F(DumpLevel, PrintsThePreparedLevelUpToItsFinish) {
    const Run run = Dump({"--level-index", "1", "--seed", "7", "--pattern", "prebuilt"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const json doc = json::parse(run.out);  // throws on anything but one JSON document
    EXPECT_EQ(doc["levelIndex"], 1);
    EXPECT_EQ(doc["seed"], 7);
    EXPECT_EQ(doc["pattern"], "prebuilt");
    EXPECT_EQ(doc["zones"].get<std::vector<std::string>>(), ZoneNames(AuthoredLevels()["buildPatterns"][1].as_array()));

    const json& objects = doc["objects"];
    // The opening boxes start at z 10 and lie one and a half box depths apart, so the tenth is at
    // 10 plus 13.5 depths.
    const float step = 1.5f * doc["boxDepth"].get<float>();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(objects[i]["kind"], "Box");
        EXPECT_EQ(objects[i]["x"], 0);
        EXPECT_NEAR(objects[i]["z"].get<float>(), 10 + step * static_cast<float>(i), 1e-3f);
        EXPECT_EQ(objects[i]["color"], doc["startColor"]);
    }
    const json& finish = doc["finish"];
    // The finish zone stands 15 past the point where the zones ended. Taking 15 away recovers that
    // point, which the document does not have to print, and the rest of the finish is measured
    // from it.
    const float start = finish["finishZoneZ"].get<float>() - 15;
    EXPECT_NEAR(finish["roadZ"].get<float>(), start - 220, 1e-3f);
    EXPECT_NEAR(finish["finalObstacleZ"].get<float>(), start + 30.5f, 1e-3f);
    EXPECT_NEAR(finish["finalWallZ"].get<float>(), start + 352, 1e-3f);
    EXPECT_EQ(doc["lastBuiltZ"], finish["finalWallZ"]);
    ASSERT_GE(objects.size(), 56u);
    // The multiplier zones are the last 46 objects. The check for 56, ten boxes and 46 zones, also
    // keeps this unsigned subtraction from wrapping round.
    const std::size_t firstZone = objects.size() - 46;
    for (std::size_t i = 0; i < 46; ++i) {
        const json& zone = objects[firstZone + i];
        EXPECT_EQ(zone["kind"], "MultiplierZone");
        EXPECT_NEAR(zone["z"].get<float>(), start + 33.5f + 7 * static_cast<float>(i), 1e-3f);
        EXPECT_EQ(zone["y"].get<float>(), -0.07f);
    }
    EXPECT_EQ(objects[firstZone]["label"], "x1.0");
    EXPECT_EQ(objects.back()["label"], "x10.0");
    EXPECT_EQ(objects.back()["multiplier"], 10);

    // The whole text is compared, so the number format and the order of the keys must repeat as
    // well as the level.
    EXPECT_EQ(Dump({"--level-index", "1", "--seed", "7", "--pattern", "prebuilt"}).out, run.out) << "a seed repeats";
}

TEST_F(DumpLevel, LevelIndexAndPatternKind) {
    const toml::array* patterns = AuthoredLevels()["buildPatterns"].as_array();
    ASSERT_NE(patterns, nullptr);
    // The number of prebuilt patterns is also the first index past them, so the cases below follow
    // the authored file when levels are added to it.
    const int prebuilt = static_cast<int>(patterns->size());
    const std::size_t testZones = ZoneNames(AuthoredLevels()["testBuildPattern"].as_array()).size();
    // The upper limit on the index depends on the pattern kind: the number of prebuilt patterns is
    // refused for the prebuilt kind, while the random kind takes an index four higher. A negative
    // index is refused for both. Without --level-index a random level has 18 zones, the length for
    // index 0.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::size_t zones;  // with status 0
    } cases[] = {
        {{"--pattern", "prebuilt", "--level-index", "-1"}, 2, 0},
        {{"--pattern", "prebuilt", "--level-index", std::to_string(prebuilt)}, 2, 0},
        {{"--level-index", std::to_string(prebuilt)}, 2, 0},  // the authored kind is prebuilt
        {{"--pattern", "random", "--level-index", "-1"}, 2, 0},
        {{"--pattern", "sideways"}, 2, 0},
        {{"--level-index", "two"}, 2, 0},
        {{"--pattern", "random", "--level-index", std::to_string(prebuilt + 4)}, 0, prebuilt + 22u},  // L + 18
        {{"--pattern", "random"}, 0, 18},
        // A huge index builds the longest random level instead of asking for billions of zones.
        {{"--pattern", "random", "--level-index", "2147483647"}, 0, 1000},
        {{"--pattern", "test", "--level-index", "3"}, 0, testZones},
    };
    for (const auto& c : cases) {
        std::string described;
        for (const std::string& a : c.arguments) described += a + " ";
        SCOPED_TRACE(described);
        const Run run = Dump(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.errors;
        // A refused call leaves standard output empty, so a reader of the JSON never gets half a
        // document, and the reason goes to the error stream under the program's name.
        if (c.status != 0) {
            EXPECT_TRUE(run.out.empty());
            EXPECT_NE(run.errors.find("huehauler: "), std::string::npos) << run.errors;
            continue;
        }
        const json doc = json::parse(run.out);
        EXPECT_EQ(doc["zones"].size(), c.zones);
        EXPECT_EQ(doc["objects"].back()["kind"], "MultiplierZone");
    }
}

// Without --seed every launch draws its own level, from a seed it names, so that one can be
// played again.
TEST_F(DumpLevel, EveryLaunchWithoutASeedBuildsANewLevel) {
    std::set<std::string> layouts;
    std::set<std::uint64_t> seeds;
    json last;
    for (int launch = 0; launch < 3; ++launch) {
        const Run run = Dump({"--level-index", "2"});
        ASSERT_EQ(run.status, 0) << run.errors;
        last = json::parse(run.out);
        seeds.insert(last["seed"].get<std::uint64_t>());
        // The seed is left out of this text. With it, three launches would count as three layouts
        // even if they had all built the same level.
        layouts.insert(last["startColor"].dump() + last["objects"].dump());
    }
    EXPECT_EQ(seeds.size(), 3u);
    EXPECT_EQ(layouts.size(), 3u) << "start colours and layouts differ";
    // The last launch is repeated with the seed it printed. The comparison covers the whole
    // document, so the seed must also come back as the same number.
    const Run again = Dump({"--level-index", "2", "--seed", std::to_string(last["seed"].get<std::uint64_t>())});
    EXPECT_EQ(json::parse(again.out), last) << "the named seed builds that level again";
}

// A level whose walls cover the whole road cannot be mended by spacing: the checker names the
// level, the seed, the zones and where along the road.
TEST_F(DumpLevel, CheckLevelsPassesTheAuthoredLevelsAndNamesABlockedOne) {
    // The range includes both ends: levels 2, 3 and 4 with two seeds each make the 6 levels of the
    // summary.
    const Run passed = Check({"--pattern", "prebuilt", "--levels-from", "2", "--levels-to", "4", "--seeds", "2"});
    EXPECT_EQ(passed.status, 0) << passed.out << passed.errors;
    EXPECT_NE(passed.out.find("6 level(s)"), std::string::npos) << passed.out;
    EXPECT_EQ(std::count(passed.out.begin(), passed.out.end(), '\n'), 1) << "one summary line";

    std::string scene = ReadFile(testing_support::SourceAssetsFolder() + "/scene.toml");
    const std::string wall = "wallSize = [";
    // Replaces the text from the key through the first closing bracket after it. If the scene no
    // longer has the key in this spelling, replace throws and the test fails, so it cannot go on
    // with walls of the old size.
    scene.replace(scene.find(wall), scene.find(']', scene.find(wall)) - scene.find(wall) + 1, "wallSize = [9.0, 1.6, 0.5]");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the checker is launched.
    std::ofstream(folder + "/scene.toml") << scene;
    std::ofstream(folder + "/levels.toml")
        << "usedPatternType = \"TestPattern\"\ntestBuildPattern = [\"OneRow\", \"SomeWalls\"]\nbuildPatterns = [[]]\n";
    const Run blocked = Check({"--scene", folder + "/scene.toml", "--levels", folder + "/levels.toml", "--seed", "5"});
    // The checker ends with 1 when it finds a blocked level and with 2, as below, when its
    // arguments make no sense. Zones are counted from 0, so the walls after OneRow are zone 1.
    EXPECT_EQ(blocked.status, 1) << blocked.out << blocked.errors;
    for (const char* part : {"level index 0", "seed 5", "zones 1 SomeWalls", "z "})
        EXPECT_NE(blocked.out.find(part), std::string::npos) << part << " in " << blocked.out;

    // Each of these must be turned down, among them a single index together with a range, a range
    // without its end, a range that runs backwards, and no seeds at all.
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--level-index", "1", "--levels-from", "0", "--levels-to", "2"},
             {"--levels-from", "3"},
             {"--levels-from", "3", "--levels-to", "1"},
             {"--seeds", "0"},
             {"--pattern", "prebuilt", "--level-index", "999"},
             {"--balance"},
         }) {
        const Run run = Check(wrong);
        EXPECT_EQ(run.status, 2) << wrong.front() << ": " << run.out << run.errors;
        EXPECT_NE(run.errors.find("huehauler: "), std::string::npos);
    }
}
