// Broken files, as the real program meets them: each gets one clear message on standard error
// and never a crash or a hang. A broken scene or levels file stops start-up with status 3 and
// saves nothing; a broken preferences file is kept aside and the game plays from defaults; a
// data folder that cannot be written costs the saving, never the game.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Preferences.h"
#include "reliability/SpawnedProgram.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

namespace fs = std::filesystem;

// Far more than a start-up takes, even under the sanitizers; a run past it counts as a hang.
constexpr double kTimeLimitSeconds = 60;

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// program is started.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A sparse file of that size: as large as a real one to every check, without writing it.
void WriteHuge(const std::string& path) {
    // The order matters: opening the file for writing truncates it, so the text goes in first and
    // the resize then extends it with zeros to 104857600 bytes, which the messages show as 100.0
    // MB.
    Write(path, "a = 1\n");
    fs::resize_file(path, std::uintmax_t{100} * 1024 * 1024);
}

// `text` with the first `find` replaced; fails the test when it is not there.
std::string Replaced(std::string text, const std::string& find, const std::string& replace) {
    const auto at = text.find(find);
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. On a miss the
    // text comes back unchanged and the test is already marked as failed.
    EXPECT_NE(at, std::string::npos) << "the source file lacks " << find;
    if (at != std::string::npos) text.replace(at, find.size(), replace);
    return text;
}

// One way to break a file. `make` gets a path where nothing exists yet and may put a file, a
// folder or a link there, or leave it missing.
struct BadFile {
    const char* what;
    std::function<void(const std::string& path)> make;
    std::string message;  // part of the one line the program must write
};

// Gives each test its own temporary folder and runs the real program against files in it. SetUp
// only works out the path in `data`; the folder itself is made later, by a test or by the run.
class BadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(reliability::ProgramPath()))
            GTEST_SKIP() << "the program is not built: " << reliability::ProgramPath();
        folder = testing_support::MakeTemporaryFolder();
        data = folder + "/data";
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when no folder was made and the path is still
        // empty.
        if (!folder.empty()) testing_support::RemoveFolder(folder);
    }

    reliability::ProgramRun Run(const std::string& sceneFile, const std::string& levelsFile,
                                const std::string& dataFolder) {
        // A good start ends by itself after the half second asked for here, so the time limit is
        // reached only by a run that hangs.
        return reliability::RunProgram({"--headless", "--quit-after", "0.5", "--data-dir", dataFolder, "--scene",
                                        sceneFile, "--levels", levelsFile},
                                       folder, kTimeLimitSeconds);
    }
    reliability::ProgramRun RunWithSourceAssets(const std::string& dataFolder) {
        const std::string assets = testing_support::SourceAssetsFolder();
        return Run(assets + "/scene.toml", assets + "/levels.toml", dataFolder);
    }

    std::string folder;
    std::string data;
};

// Finds out by creating a file, since permission bits say nothing about root, who can write in
// spite of them.
bool CanCreateFileIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    // O_EXCL makes the call fail if the name is taken, so the file removed afterwards is one that
    // this function created.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string SourceText(const char* name) {
    return reliability::ReadWholeFile(testing_support::SourceAssetsFolder() + "/" + name);
}

}  // namespace

TEST_F(BadFiles, ABrokenSceneOrLevelsFileStopsStartUpWithOneMessageAndStatus3) {
    const std::string scene = SourceText("scene.toml");
    const std::string levels = SourceText("levels.toml");
    const auto at = scene.find("boxTakingTime");
    ASSERT_NE(at, std::string::npos);
    const auto lineEnd = scene.find('\n', at);
    // The whole line without its line break, so that writing it twice below defines the same key
    // twice.
    const std::string keyLine = scene.substr(at, lineEnd - at);

    // Cutting at 7 characters leaves the file ending in "boxTaki", a key with no value. The binary
    // text is given its length because it holds a zero byte, where a plain C string would end. The
    // quoted line break must appear in the message as a backslash and an n, or the message would
    // take two lines.
    const BadFile sceneFiles[] = {
        {"empty", [](const std::string& p) { Write(p, ""); }, "cannot be read (it is empty)"},
        {"truncated inside a key", [&](const std::string& p) { Write(p, scene.substr(0, at + 7)); }, "line "},
        {"binary", [](const std::string& p) { Write(p, std::string("\x7f" "ELF\x02\x01\x00\xff\xfe", 9)); }, "line 1"},
        {"100 MB", WriteHuge, "cannot be read (it is 100.0 MB, over the 4.0 MB limit)"},
        {"a duplicated key",
         [&](const std::string& p) { Write(p, Replaced(scene, keyLine, keyLine + "\n" + keyLine)); },
         "cannot redefine existing"},
        {"a key that quotes a line break",
         [&](const std::string& p) { Write(p, Replaced(scene, "[pools]\n", "[pools]\n\"Box\\nTwo\" = 3\n")); },
         "pools.Box\\nTwo: expected the name of a pool template"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "cannot be read (it is a folder)"},
        {"missing", [](const std::string&) {}, "cannot be read (No such file or directory)"},
    };
    // "buildPatterns = " is 16 characters long, so the cut falls just before the value. The device
    // never runs out of bytes, so it has to be refused for what it is, not read to its end.
    const BadFile levelsFiles[] = {
        {"a wrong type",
         [&](const std::string& p) { Write(p, Replaced(levels, "usedPatternType = \"PreBuiltPatterns\"", "usedPatternType = 2")); },
         "usedPatternType"},
        {"truncated after a key", [&](const std::string& p) { Write(p, levels.substr(0, levels.find("buildPatterns = ") + 16)); },
         "line "},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "it is not a regular file"},
    };

    // The file that is not under test is always the good source file, so the message can only be
    // about the broken one.
    const std::string sourceScene = testing_support::SourceAssetsFolder() + "/scene.toml";
    const std::string sourceLevels = testing_support::SourceAssetsFolder() + "/levels.toml";
    int n = 0;
    auto check = [&](const BadFile& bad, bool isScene) {
        SCOPED_TRACE(std::string(isScene ? "scene.toml " : "levels.toml ") + bad.what);
        // A new number for each case keeps what one case made, such as a folder or a link, out of
        // the way of the next.
        const std::string path = folder + "/bad" + std::to_string(++n) + ".toml";
        bad.make(path);
        const reliability::ProgramRun run =
            isScene ? Run(path, sourceLevels, data) : Run(sourceScene, path, data);
        EXPECT_EQ(run.status, 3) << run.errors;
        const std::vector<std::string> lines = reliability::Lines(run.errors);
        // Stops before lines[0] is used on an empty list. Inside the lambda it returns from this
        // check only, so the remaining cases still run.
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(lines[0].rfind("huehauler: " + path + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(bad.message), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(data + "/prefs.toml"));  // nothing ran, so nothing was saved
    };
    for (const BadFile& bad : sceneFiles) check(bad, true);
    for (const BadFile& bad : levelsFiles) check(bad, false);
}

TEST_F(BadFiles, ABrokenPreferencesFileIsKeptAsideAndTheGamePlaysFromDefaults) {
    const std::string good = "# heading\nHighScores = 40\nLevelIndex = 7\n";
    const BadFile prefsFiles[] = {
        {"empty", [](const std::string& p) { Write(p, ""); }, "(it is empty)"},
        {"truncated", [&](const std::string& p) { Write(p, good.substr(0, good.size() - 3)); }, "line 3"},
        {"binary", [](const std::string& p) { Write(p, std::string("\x00\x01\xff\xfe\x80", 5)); }, "line 1"},
        {"100 MB", WriteHuge, "(it is 100.0 MB, over the 1.0 MB limit)"},
        {"a wrong type", [](const std::string& p) { Write(p, "HighScores = true\nLevelIndex = 7\n"); },
         "\"HighScores\" is not an integer, a float or a string"},
        {"a duplicated key", [](const std::string& p) { Write(p, "LevelIndex = 7\nLevelIndex = 8\n"); },
         "cannot redefine existing"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "(it is a folder)"},
    };
    for (const BadFile& bad : prefsFiles) {
        SCOPED_TRACE(bad.what);
        // Each case needs an empty data folder, or the file kept aside by the case before would be
        // counted again below.
        testing_support::RemoveFolder(data);
        fs::create_directories(data);
        const std::string path = data + "/prefs.toml";
        bad.make(path);
        // Read before the run, because the program moves the file. A folder has no bytes to
        // compare and leaves this empty.
        const std::string original = fs::is_regular_file(path) ? reliability::ReadWholeFile(path) : std::string();

        const reliability::ProgramRun run = RunWithSourceAssets(data);
        EXPECT_EQ(run.status, 0) << run.errors;
        const std::vector<std::string> lines = reliability::Lines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_EQ(lines[0].rfind("[error] Preferences: " + path + " ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(bad.message), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("starting from defaults"), std::string::npos) << lines[0];

        // The broken file is still there under its new name, as it was.
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind("prefs.corrupt-", 0) == 0) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        // In the folder case it is a folder that was kept aside, so there is no text to compare.
        if (fs::is_regular_file(aside[0])) {
            EXPECT_EQ(reliability::ReadWholeFile(aside[0].string()), original);
        }

        // The game played from defaults and saved them on quit.
        engine::Preferences saved;
        saved.SetFolder(data);
        ASSERT_TRUE(saved.Load());
        // Several of the broken files hold LevelIndex = 7 in a readable line. Finding 0 shows that
        // nothing was picked out of the broken file.
        EXPECT_EQ(saved.FindInt("LevelIndex"), 0);
        EXPECT_EQ(saved.FindInt("HighScores"), 0);
    }
}

TEST_F(BadFiles, ADataFolderThatCannotBeWrittenIsOneLineAndTheGamePlays) {
    // A folder without write permission; root writes there all the same, so it then takes one
    // the kernel refuses to anybody.
    const std::string readOnly = folder + "/readonly";
    fs::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    // The probe succeeds only where the permission bits do not bind the user, as with root; /sys
    // then takes the folder's place.
    const std::string unwritable = CanCreateFileIn(readOnly) ? "/sys" : readOnly;
    ASSERT_TRUE(fs::is_directory(unwritable) && !CanCreateFileIn(unwritable))
        << "no folder that cannot be written was found to test with";
    // A plain file where the path needs a folder: making "afile/data" beneath it fails with "Not a
    // directory", even for root.
    Write(folder + "/afile", "");

    struct Case {
        std::string dataFolder;
        std::string message;
    };
    const Case cases[] = {
        {unwritable, "cannot write in " + unwritable},
        {folder + "/afile/data", "as the data folder: Not a directory"},  // cannot even be made
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataFolder);
        const reliability::ProgramRun run = RunWithSourceAssets(c.dataFolder);
        // Status 0 with a single line of output: losing the saves is reported, but it does not
        // count as a failed run.
        EXPECT_EQ(run.status, 0) << run.errors;
        const std::vector<std::string> lines = reliability::Lines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("progress will not be saved"), std::string::npos) << lines[0];
    }
    ::chmod(readOnly.c_str(), 0755);
}
