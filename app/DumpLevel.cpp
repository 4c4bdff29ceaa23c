/*
 * Builds one level and prints it as JSON. DumpLevel chooses the seed and level index and passes
 * them to BuildWholeLevel, which seeds the random generator, builds the game, runs a start-up
 * frame and lays zones up to the finish. Only then does Document read the level, with Describe
 * turning each object into an entry. A failed build comes back as a message with an exit status
 * instead.
 */
#include "app/DumpLevel.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/Simulate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/TextLabel3D.h"
#include "game/flow/GameManager.h"
#include "game/flow/Loader.h"
#include "game/level/Box.h"
#include "game/level/ColorChanger.h"
#include "game/level/GameColor.h"
#include "game/level/Level.h"
#include "game/level/LevelBuildPattern.h"
#include "game/level/MultiplierZone.h"
#include "game/level/Saw.h"
#include "game/level/Wall.h"

namespace app {
namespace {

using game::Level;


struct PatternKind {
    std::string_view name;
    Level::UsedBuildPattern type;
};
// Read both ways: BuildWholeLevel turns an option's name into a type, and KindName turns the type
// back into a name for the document.
constexpr PatternKind kPatternKinds[] = {
    {"prebuilt", Level::UsedBuildPattern::PreBuiltPatterns},
    {"test", Level::UsedBuildPattern::TestPattern},
    {"random", Level::UsedBuildPattern::RandomizedPattern},
};

std::string_view KindName(Level::UsedBuildPattern type) {
    for (const PatternKind& kind : kPatternKinds)
        if (kind.type == type) return kind.name;
    return "prebuilt";
}

std::string Json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
            // Bytes from 0x80 up, as in UTF-8 text, pass through unchanged. Without the cast to
            // unsigned char in the test above they could be negative and count as control
            // characters.
            out += c;
        }
    }
    return out + "\"";
}

// Leaves out the braces so that Describe can set the coordinates among an object's other fields.
std::string Position(const engine::Vec3& p) { return fmt::format("\"x\": {}, \"y\": {}, \"z\": {}", p.x, p.y, p.z); }

// One entry of "objects": its kind, where it was placed and what sets it apart.
std::string Describe(const game::LevelObject& object) {
    const std::string at = Position(object.transform().position());
    if (auto* box = dynamic_cast<const game::Box*>(&object))
        return fmt::format("{{\"kind\": \"Box\", {}, \"color\": {}}}", at, Json(box->gameColor->name));
    if (auto* gate = dynamic_cast<const game::ColorChanger*>(&object))
        return fmt::format("{{\"kind\": \"ColorChanger\", {}, \"color\": {}}}", at, Json(gate->gameColor->name));
    if (dynamic_cast<const game::Wall*>(&object)) return fmt::format("{{\"kind\": \"Wall\", {}}}", at);
    if (auto* saw = dynamic_cast<const game::Saw*>(&object))
        return fmt::format("{{\"kind\": \"Saw\", {}, \"timeOffset\": {}}}", at, saw->TimeOffset());
    if (auto* zone = dynamic_cast<const game::MultiplierZone*>(&object))
        return fmt::format("{{\"kind\": \"MultiplierZone\", {}, \"multiplier\": {}, \"label\": {}}}", at,
                           zone->multiplier, Json(zone->label->text));
    return fmt::format("{{\"kind\": \"LevelObject\", {}}}", at);
}

// Needs a level built through to the finish, with a pattern and at least one box, because it reads
// the first box and the finish objects directly.
std::string Document(const Level& level, int levelIndex, std::uint64_t seed) {
    std::string zones;
    for (const Level::ZoneType zone : level.buildPattern->ZonesForBuild())
        zones += (zones.empty() ? "" : ", ") + Json(Level::ZoneTypeName(zone));
    // A still empty string marks the first entry, so commas go only between entries and none
    // trails, which JSON forbids.
    std::string objects;
    for (const game::LevelObject* object : level.levelObjects)
        objects += (objects.empty() ? "\n    " : ",\n    ") + Describe(*object);
    // The opening row is laid in the start colour before anything else.
    const game::Box& firstBox = *level.boxes.front();
    // Values fill the placeholders by position, so a new field needs the same place in the text
    // and in the argument list.
    return fmt::format(
        "{{\n  \"levelIndex\": {},\n  \"seed\": {},\n  \"pattern\": {},\n  \"zones\": [{}],\n"
        "  \"startColor\": {},\n  \"boxDepth\": {},\n  \"objects\": [{}\n  ],\n"
        "  \"finish\": {{\"roadZ\": {}, \"finishZoneZ\": {}, \"finalObstacleZ\": {}, \"finalWallZ\": {}}},\n"
        "  \"lastBuiltZ\": {}\n}}\n",
        levelIndex, seed, Json(KindName(level.usedPatternType)), zones, Json(firstBox.gameColor->name), firstBox.size.z,
        objects, level.Road()->transform().position().z, level.FinishZone()->transform().position().z,
        level.FinalObstacle()->transform().position().z, level.FinalWall()->transform().position().z, level.lastBuiltZ);
}

// Why the pattern kind cannot play the level index, or nothing when it can.
std::optional<std::string> RefuseLevelIndex(Level::UsedBuildPattern type, int levelIndex, int prebuiltCount) {
    // With 5 authored patterns, 0 to 4 pass and 5 is refused. The other kinds have no upper limit
    // here, only the check against negatives below.
    if (type == Level::UsedBuildPattern::PreBuiltPatterns && (levelIndex < 0 || levelIndex >= prebuiltCount))
        return fmt::format("--level-index {} is outside the authored patterns (0 to {})", levelIndex, prebuiltCount - 1);
    if (levelIndex < 0) return fmt::format("--level-index {} is below 0", levelIndex);
    return std::nullopt;
}

}  // namespace

std::optional<LevelBuildFailure> BuildWholeLevel(GameApp& game, const LaunchOptions& options, const char* programPath,
                                                 std::uint64_t seed, int levelIndex) {
    // Comes before the build so that draws made there and during start-up repeat for the same
    // seed.
    engine::Random::Global().Seed(seed);
    if (auto error = game.Build(options, programPath)) return LevelBuildFailure{kExitBadAuthoredData, *error};
    game::GameManager& flow = *game.links().gameManager;
    Level& level = *game.links().level;
    // An empty name, or one that is not in the table, matches no row and leaves the authored kind
    // in place.
    for (const PatternKind& kind : kPatternKinds)
        if (kind.name == options.pattern) level.usedPatternType = kind.type;
    // Has to follow both steps above: the build supplies the number of patterns, and the chosen
    // kind decides which range applies.
    if (auto refusal = RefuseLevelIndex(level.usedPatternType, levelIndex, static_cast<int>(flow.buildPatterns.size())))
        return LevelBuildFailure{kExitBadRequest, *refusal};

    // The real start-up with its switch to the main menu, but with this level index rather
    // than the saved one. A frame of no time runs the start-up and nothing else.
    game::Loader& loader = *game.links().loader;
    // The loader's settings and the level index must be in place before the frame below runs the
    // start-up.
    loader.loadPreferences = false;
    loader.startType = game::Loader::StartType::Normal;
    flow.levelIndex = levelIndex;
    game.scene().Frame(0);
    while (level.lastZoneType != Level::ZoneType::FinishZone) level.BuildNextZone();
    // Getting here means the last zone laid is the finish area, which Document relies on.
    return std::nullopt;
}

int DumpLevel(const LaunchOptions& options, const char* programPath) {
    // Without --seed a new level each time, as a launch of the game; the document names its seed.
    const std::uint64_t seed = ChooseSeed(options);
    const int levelIndex = options.levelIndex.value_or(0);
    GameApp game;
    // The message goes to standard error, so redirected output stays empty when the build fails.
    if (auto failure = BuildWholeLevel(game, options, programPath, seed, levelIndex)) {
        std::fprintf(stderr, "huehauler: %s\n", failure->message.c_str());
        return failure->exitStatus;
    }
    const std::string document = Document(*game.links().level, levelIndex, seed);
    std::fwrite(document.data(), 1, document.size(), stdout);
    return 0;
}

}  // namespace app
