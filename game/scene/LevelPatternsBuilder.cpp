/*
 * Turns the zone lists of the levels config into pattern components under one holder object and
 * links them for the level's builder and the game flow. The kind in use is read first, then come
 * the test pattern, the randomized one and the prebuilt ones, each made by the same helper.
 * Problems are recorded in the config and not returned, so the links may be incomplete and the
 * caller must check the config before using them.
 */
#include "game/scene/LevelPatternsBuilder.h"

#include <fmt/format.h>

#include "game/level/LevelBuildPattern.h"

namespace game {
namespace {

// Level indices run through the patterns and are saved as ints; far more levels than anyone
// authors, and few enough that every pattern's scene object fits in memory.
constexpr std::size_t kMaxPatterns = 10000;

// Lists the names for the error message by walking the enum from 0 to FourRows. This needs gapless
// values with FourRows last; a kind added after it would be missing from the message.
std::string ZoneKindList() {
    std::string names;
    for (int i = 0; i <= static_cast<int>(Level::ZoneType::FourRows); ++i)
        names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", Level::ZoneTypeName(static_cast<Level::ZoneType>(i)));
    return names;
}

LevelBuildPattern& MakePattern(GameSceneContext& context, engine::GameObject& holder, std::string name,
                               std::string_view zonesPath) {
    ConfigReader& levels = context.levels;
    engine::GameObject& object = context.scene.CreateObject(std::move(name), &holder);
    LevelBuildPattern& pattern = object.AddComponent<LevelBuildPattern>();
    // An empty path means the pattern has no authored zones, as for the randomized one: it is
    // returned without SetZonesForBuild being called.
    if (zonesPath.empty()) return pattern;
    std::vector<Level::ZoneType> zones;
    const toml::array* names = levels.Array(zonesPath);
    if (names && names->size() > static_cast<std::size_t>(LevelBuildPattern::kMaxZones)) {
        levels.Fail(zonesPath, fmt::format("at most {} zones, found {}", LevelBuildPattern::kMaxZones, names->size()));
        // Drops the whole list instead of cutting it, so the loop is skipped and the pattern gets
        // no zones.
        names = nullptr;
    }
    if (names) {
        for (std::size_t i = 0; i < names->size(); ++i) {
            const std::string path = fmt::format("{}[{}]", zonesPath, i);
            const std::string zoneName = levels.String(path);
            const std::optional<Level::ZoneType> zone = Level::ZoneTypeFromName(zoneName);
            // Stops at the first bad name. The zones before it are still handed to the pattern,
            // which does no harm as long as the caller gives up on a failed config.
            if (!zone) {
                if (levels.ok()) levels.Fail(path, fmt::format("a zone kind ({}), found \"{}\"", ZoneKindList(), zoneName));
                break;
            }
            zones.push_back(*zone);
        }
    }
    pattern.SetZonesForBuild(std::move(zones));
    return pattern;
}

}  // namespace

void BuildLevelPatterns(GameSceneContext& context) {
    ConfigReader& levels = context.levels;
    SceneLinks& links = context.links;
    engine::GameObject& holder = context.scene.CreateObject("Level Patterns");

    const std::string used = levels.String("usedPatternType");
    if (const std::optional<Level::UsedBuildPattern> type = Level::UsedBuildPatternFromName(used))
        links.usedPatternType = *type;
    else if (levels.ok())
        levels.Fail("usedPatternType",
                    fmt::format("\"PreBuiltPatterns\", \"TestPattern\" or \"RandomizedPattern\", found \"{}\"", used));

    links.testBuildPattern = &MakePattern(context, holder, "Test Pattern", "testBuildPattern");
    links.randomizedPattern = &MakePattern(context, holder, "Randomized Pattern", {});

    // The game flow indexes them by level even when another kind is in use, so one must exist.
    const toml::array* patterns = levels.Array("buildPatterns");
    // A null list means the read itself gave nothing, so only a list that exists is checked for
    // its length.
    if (patterns && (patterns->empty() || patterns->size() > kMaxPatterns) && levels.ok())
        levels.Fail("buildPatterns", fmt::format("between 1 and {} patterns, found {}", kMaxPatterns, patterns->size()));
    const std::size_t count = patterns ? patterns->size() : 0;
    // Ends at the first problem, including a wrong list length found just above, so up to 10000
    // objects are not made for nothing. Until then the pattern at index i comes from
    // buildPatterns[i], which the lookup by level depends on.
    for (std::size_t i = 0; i < count && levels.ok(); ++i)
        links.buildPatterns.push_back(
            &MakePattern(context, holder, fmt::format("Pattern {}", i), fmt::format("buildPatterns[{}]", i)));
}

}  // namespace game
