/*
 * Exercises the three folder lookups of AppPaths on a real file system and not on mocks. Each test
 * that needs folders builds a small tree under a TempFolder, asks AppPaths for a path, and
 * compares the returned string or the error text. The tree goes away when the TempFolder leaves
 * scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/AppPaths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    fs::path path = fs::temp_directory_path() / ("huehauler_paths_" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() { fs::remove_all(path); }
};

}  // namespace

TEST(AppPaths, AssetsBesideTheProgramOrInstalledBesideItsBinFolder) {
    TempFolder t;
    fs::create_directories(t.path / "build" / "assets");
    fs::create_directories(t.path / "prefix" / "bin");
    fs::create_directories(t.path / "prefix" / "share" / "huehauler");
    fs::create_directories(t.path / "bare");
    EXPECT_EQ(AppPaths::AssetFolderFor((t.path / "build").string()), (t.path / "build" / "assets").string());
    EXPECT_EQ(AppPaths::AssetFolderFor((t.path / "prefix" / "bin").string()),
              (t.path / "prefix" / "share" / "huehauler").string());
    // Neither layout is present here, and the answer is an empty string, not a guessed path.
    EXPECT_EQ(AppPaths::AssetFolderFor((t.path / "bare").string()), "");
}

TEST(AppPaths, ExecutableFolderIsThisTestProgramsFolder) {
    const std::string folder = AppPaths::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::path(folder).is_absolute());
}

TEST(AppPaths, DataFolderIsCreatedOrRefusedWithOneMessage) {
    TempFolder t;
    std::string error;
    const fs::path nested = t.path / "a" / "b";
    // Both missing levels, a and b, are made in one call, and the trailing slash is dropped from
    // the returned path.
    EXPECT_EQ(AppPaths::DataFolder(nested.string() + "/", &error), nested.string());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(AppPaths::DataFolder(nested.string(), &error), nested.string()) << "an existing folder is fine";

    // The unnamed stream closes at the end of this statement, so a regular file is in the way
    // before DataFolder is asked for it.
    std::ofstream(t.path / "file") << "x";
    EXPECT_EQ(AppPaths::DataFolder((t.path / "file").string(), &error), std::nullopt);
    EXPECT_NE(error.find("cannot use"), std::string::npos) << error;
    EXPECT_NE(error.find("file"), std::string::npos) << error;

    // A parent that cannot be made (even by root: /sys takes no new folders) is the cause named.
    if (fs::is_directory("/sys")) {
        EXPECT_EQ(AppPaths::DataFolder("/sys/huehauler-test/data", &error), std::nullopt);
        EXPECT_NE(error.find("cannot use '/sys/huehauler-test/data' as the data folder: "), std::string::npos) << error;
        // Asked afterwards, the folder is merely missing: that is not why it is missing.
        EXPECT_EQ(error.find("No such file or directory"), std::string::npos) << error;
        EXPECT_EQ(error.find("it is not a folder"), std::string::npos) << error;
    }
}
