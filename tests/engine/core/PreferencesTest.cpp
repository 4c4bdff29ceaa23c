/*
 * Tests the preference store in memory and through its file, prefs.toml, in a temporary folder.
 * Values are set, saved and read back by a second store, so nothing can be answered from the first
 * one's memory. Further tests put torn or broken text in the folder by hand and check what a load
 * or save makes of it. A store needs SetFolder before Save or Load, while Serialize and Parse work
 * without a folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
public:
    // mkdtemp overwrites the X's in place, so it needs a writable string. If it fails, path stays
    // empty, and the destructor then has nothing to remove.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "huehauler-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }

    std::string path;
};

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Directory iteration has no set order, so the names are sorted to make lists comparable.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Preferences, RoundTripKeepsEachTypeOnOneKeyValueLine) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    Preferences saved;
    saved.SetFolder(folder.path);
    saved.SetInt("LevelIndex", 7);
    saved.SetInt("HighScores", -3);
    saved.SetFloat("MusicVolume", 0.5f);
    saved.SetFloat("InputSens", 2);
    saved.SetString("Name", "say \"hi\"\\\n");
    ASSERT_TRUE(saved.Save());

    // Only lines with a key count here; blank lines and comments in the file are free to change.
    // The expected list is in key order, not the order of the calls: LevelIndex is set first and
    // comes third.
    std::vector<std::string> keyLines;
    std::istringstream lines(ReadText(folder.path + "/prefs.toml"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') keyLines.push_back(line);
    EXPECT_EQ(keyLines, (std::vector<std::string>{"HighScores = -3", "InputSens = 2.0", "LevelIndex = 7",
                                                  "MusicVolume = 0.5", R"(Name = "say \"hi\"\\\n")"}));

    Preferences loaded;
    loaded.SetFolder(folder.path);
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.FindInt("LevelIndex"), 7);
    EXPECT_EQ(loaded.FindInt("HighScores"), -3);
    EXPECT_EQ(loaded.FindFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(loaded.FindFloat("InputSens"), 2.0f);  // a whole float stays a float
    EXPECT_EQ(loaded.FindString("Name"), "say \"hi\"\\\n");
}

// Covers rounding fractions, both ends of the float range and negative zero, through text alone
// without a file.
TEST(Preferences, FloatsReadBackBitForBit) {
    const float values[] = {0.1f,
                            1.0f / 3,
                            -2.5e-7f,
                            1e20f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f};
    Preferences saved;
    for (std::size_t i = 0; i < std::size(values); ++i) saved.SetFloat("F" + std::to_string(i), values[i]);
    Preferences loaded;
    // Parse answers with nullopt on success; on failure the serialized text is printed.
    ASSERT_EQ(loaded.Parse(saved.Serialize(), "prefs.toml"), std::nullopt) << saved.Serialize();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        const auto back = loaded.FindFloat("F" + std::to_string(i));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, values[i]);
        // -0.0f == 0.0f holds, so only the sign bit shows whether the minus survived.
        EXPECT_EQ(std::signbit(*back), std::signbit(values[i]));
    }
}

// No conversion takes place, not even from the integer 1 to a float: the caller's fallback comes
// back, or nullopt from the Find form. The key still exists under its own type, as HasKey shows.
TEST(Preferences, AValueOfAnotherTypeReadsAsMissing) {
    Preferences prefs;
    prefs.SetFloat("Sounds", 1);
    prefs.SetInt("Music", 1);
    prefs.SetString("Vibration", "1");
    EXPECT_EQ(prefs.GetInt("Sounds", 9), 9);
    EXPECT_EQ(prefs.GetFloat("Music", 9), 9);
    EXPECT_EQ(prefs.GetInt("Vibration", 9), 9);
    EXPECT_EQ(prefs.FindString("Sounds"), std::nullopt);
    EXPECT_EQ(prefs.GetInt("Missing", 4), 4);
    EXPECT_TRUE(prefs.HasKey("Sounds"));
}

TEST(Preferences, ASaveInterruptedBeforeTheRenameLeavesTheOldFileReadable) {
    TempFolder folder;
    Preferences prefs;
    prefs.SetFolder(folder.path);
    prefs.SetInt("LevelIndex", 3);
    ASSERT_TRUE(prefs.Save());
    WriteText(folder.path + "/prefs.toml.tmp", "LevelIndex = 4\nHighSc");  // torn temporary file

    Preferences restarted;
    restarted.SetFolder(folder.path);
    // Load must read prefs.toml and ignore the leftover beside it, so the value is 3, not the torn
    // file's 4.
    ASSERT_TRUE(restarted.Load());
    EXPECT_EQ(restarted.GetInt("LevelIndex"), 3);

    restarted.SetInt("LevelIndex", 5);
    ASSERT_TRUE(restarted.Save());
    // The next save also clears up: no temporary file is left once it has succeeded.
    EXPECT_EQ(FilesIn(folder.path), (std::vector<std::string>{"prefs.toml"}));
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetInt("LevelIndex"), 5);
}

TEST(Preferences, ACorruptFileIsKeptAsideWithOneLogLineAndTheStoreStartsEmpty) {
    TempFolder folder;
    Preferences prefs;
    prefs.SetFolder(folder.path);
    // The first text breaks the syntax; the second is well formed, but its number is beyond a
    // 32-bit int, which ends at 2147483647.
    const std::string broken[] = {"LevelIndex = = 3\n", "HighScores = 99999999999\n"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        WriteText(folder.path + "/prefs.toml", text);
        // Something in memory before each load proves that a failed load empties the store instead
        // of leaving old values in it.
        prefs.SetInt("Stale", 1);
        LogCapture log;
        EXPECT_FALSE(prefs.Load());
        EXPECT_TRUE(prefs.values().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_FALSE(fs::exists(folder.path + "/prefs.toml"));
    }

    // Both broken files are still there, each under its own name, byte for byte.
    std::vector<std::string> kept;
    for (const std::string& name : FilesIn(folder.path)) kept.push_back(ReadText(folder.path + "/" + name));
    std::sort(kept.begin(), kept.end());
    // Sorted by content, "HighScores" comes before "LevelIndex", so the second text stands first.
    // The names of the kept files are left open.
    EXPECT_EQ(kept, (std::vector<std::string>{broken[1], broken[0]}));

    // A corrupt file must not block the store: the same object can save and load again right away.
    prefs.SetInt("LevelIndex", 1);
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.Load());
}

TEST(Preferences, AFolderThatCannotBeWrittenFailsTheSaveWithOneLogLine) {
    TempFolder folder;
    Preferences prefs;
    // The temporary folder exists but this subfolder doesn't, and Save is expected to fail rather
    // than create it.
    prefs.SetFolder(folder.path + "/missing");
    prefs.SetInt("LevelIndex", 1);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(prefs.GetInt("LevelIndex"), 1);  // nothing in memory is lost
}
