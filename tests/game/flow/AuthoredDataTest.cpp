// A broken authored file stops the build with one message naming the file, the key and what
// was expected; the scene is then never started.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Scene.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameSceneBuilder.h"
#include "support/SourceAssets.h"
#include "support/TestGame.h"

namespace {

// A file that cannot be opened gives an empty text, which BuildError then reports as lacking the
// text to be edited.
std::string SourceText(const std::string& fileName) {
    std::ifstream in(testing_support::SourceAssetsFolder() + "/" + fileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// One change to one source file and the complaint it must cause. The file that is not named is
// used as it stands.
struct Edit {
    const char* file;     // "scene.toml" or "levels.toml"
    // The first match is the one edited. A leading line break ties a key to the start of its line,
    // so "\nBox = " cannot match a longer key that ends in Box.
    std::string find;     // text of the source file (must be there); "key = " takes the whole line
    // When a whole line is taken, the line break in front of it goes too and must be given again
    // here; the one at its end stays.
    std::string replace;  // what it becomes
    std::string message;  // what the error must contain after "<path>: "
};

// The error of building the scene from the source assets with one edit applied.
std::string BuildError(const Edit& edit, const std::string& folder) {
    game::SceneFiles files{folder + "/scene.toml", folder + "/levels.toml"};
    // Both files are written anew on each call, so an earlier edit in the same folder does not
    // linger.
    for (const char* name : {"scene.toml", "levels.toml"}) {
        std::string text = SourceText(name);
        // The string_view makes this compare the names' characters; two plain pointers would
        // compare addresses.
        if (edit.file == std::string_view(name)) {
            const auto at = text.find(edit.find);
            // This text does not start with the file's path, so the caller's prefix check fails
            // and prints it.
            if (at == std::string::npos) return "the source " + std::string(name) + " lacks: " + edit.find;
            // The authored value of a key is tuning that may change; the edit must not depend on it.
            const std::size_t length =
                edit.find.ends_with("= ") ? text.find('\n', at + edit.find.size()) - at : edit.find.size();
            // If the line were "Box = 12", the match "\nBox = " would be 7 characters and the
            // length 9, up to but not including the next line break. On a last line without a
            // break the length runs past the end, and replace stops at the end of the text.
            text.replace(at, length, edit.replace);
        }
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the build reads it.
        std::ofstream(folder + "/" + name) << text;
    }
    game::GameAssets assets;
    engine::Scene scene;
    game::GameSceneBuild build = game::BuildGameScene(scene, assets, files);
    // An empty result means the build succeeded, which fails the prefix check of a test that
    // expects an error.
    return build ? std::string() : build.error;
}

}  // namespace

// The starting point for the edits below: since the untouched files build, an error there comes
// from the edit.
TEST(AuthoredData, SourceFilesBuild) {
    game::GameAssets assets;
    engine::Scene scene;
    const game::GameSceneBuild build =
        game::BuildGameScene(scene, assets, game::SceneFiles::InFolder(testing_support::SourceAssetsFolder()));
    EXPECT_TRUE(build) << build.error;
}

TEST(AuthoredData, EachProblemGivesOneMessageNamingFileKeyAndExpectation) {
    // Messages are matched as a part of the error, so a limit that is left out, as for
    // boxTakingTime, may change freely. Some values sit just past an edge: 3.5e38 fits a double
    // but exceeds the largest float, about 3.4e38, and 1001 zones are one more than the 1000
    // allowed.
    const Edit edits[] = {
        {"scene.toml", "loadPreferences = true\n", "", "loader.loadPreferences: missing; expected true or false"},
        {"scene.toml", "startType = \"Normal\"", "startType = 2", "loader.startType: expected a string, found 2"},
        {"scene.toml", "startType = \"Normal\"", "startType = \"Later\"",
         "loader.startType: expected \"Normal\", \"DoNothing\" or \"StartGameplay\", found \"Later\""},
        {"scene.toml", "\nboxTakingTime = ", "\nboxTakingTime = 0", "settings.boxTakingTime: expected a number in"},
        {"scene.toml", "\nBox = ", "\nBox = -1", "pools.Box: expected a whole number in [0, 100000], found -1"},
        {"scene.toml", "\nBox = ", "\nBox = 3\nBoxes = 3", "pools.Boxes: expected the name of a pool template"},
        {"scene.toml", "[loader]", "[loader", "line "},
        {"scene.toml", "\nfinalMaxSpeed = ", "\nfinalMaxSpeed = 0.1",
         "truck.finalMaxSpeed: expected a speed greater than truck.minSpeed"},
        {"levels.toml", "usedPatternType = \"PreBuiltPatterns\"", "usedPatternType = \"Mixed\"",
         "usedPatternType: expected \"PreBuiltPatterns\", \"TestPattern\" or \"RandomizedPattern\", found \"Mixed\""},
        {"levels.toml", "[\"OneRow\", \"ColorChanger\", \"OneRow\",", "[\"OneRow\", \"Loop\", \"OneRow\",",
         "buildPatterns[0][1]: expected a zone kind"},
        // Sizes and vectors are checked as the floats the game keeps, sizes against a smallest side.
        {"scene.toml", "\nboxSize = ", "\nboxSize = [0.001, 0.001, 0.001]",
         "level.boxSize: expected a size [x, y, z] with every side in [0.05, 100000], found [0.001, 0.001, 0.001]"},
        {"scene.toml", "\nroadSize = ", "\nroadSize = [7.0, 0.2, 1e308]", "level.roadSize: expected a size"},
        {"scene.toml", "\ncolliderSize = ", "\ncolliderSize = [3.5e38, 0.9, 2.5]", "truck.colliderSize: expected a size"},
        {"scene.toml", "\ncolliderSize = ", "\ncolliderSize = [1.28, -0.9, 2.5]", "truck.colliderSize: expected a size"},
        {"scene.toml", "\ncolliderCenter = ", "\ncolliderCenter = [0.0, 1e308, 0.0]",
         "truck.colliderCenter: expected a vector [x, y, z] of numbers in [-100000, 100000]"},
        {"levels.toml", "buildPatterns = [", "buildPatterns = [\n[" + Repeated("\"OneRow\", ", 1001) + "],",
         "buildPatterns[0]: expected at most 1000 zones, found 1001"},
    };
    const std::string folder = testing_support::MakeTemporaryFolder();
    for (const Edit& edit : edits) {
        const std::string error = BuildError(edit, folder);
        const std::string prefix = folder + "/" + edit.file + ": ";
        // Searching backwards from position 0 can match nowhere but at the very start, so this
        // asks whether the error begins with the path.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << "wanted a message about " << edit.file << ", got: " << error;
        EXPECT_NE(error.find(edit.message), std::string::npos) << "wanted: " << edit.message << "\ngot: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    testing_support::RemoveFolder(folder);
}

TEST(AuthoredData, EmptyPatternListAndMissingFileAreReported) {
    const std::string folder = testing_support::MakeTemporaryFolder();
    const std::string levels = SourceText("levels.toml");
    // Everything from the key to the end of the file is cut, including any keys that might follow
    // it.
    const std::string noPatterns = levels.substr(0, levels.find("buildPatterns = [")) + "buildPatterns = []\n";
    // The whole file is the text to find, so the edit swaps it entirely. The message is left empty
    // because BuildError does not read it; the check is made here.
    EXPECT_NE(BuildError({"levels.toml", levels, noPatterns, ""}, folder).find("buildPatterns: expected between 1 and 10000 patterns, found 0"),
              std::string::npos);

    game::GameAssets assets;
    engine::Scene scene;
    // The folder still holds the levels file with the empty list from the call above, so the error
    // checked below also shows that an unreadable scene file is reported ahead of that problem.
    const game::GameSceneBuild build =
        game::BuildGameScene(scene, assets, {folder + "/nothing.toml", folder + "/levels.toml"});
    EXPECT_EQ(build.error.rfind(folder + "/nothing.toml: cannot be read", 0), 0u) << build.error;
    testing_support::RemoveFolder(folder);
}
