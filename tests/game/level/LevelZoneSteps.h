// Steps a LevelScene zone by zone past a filler of one-row zones that the level's first part
// consumes, so a test sees exactly what one zone builds.
#pragma once

#include <string>
#include <vector>

#include "LevelScene.h"
#include "game/level/Box.h"

namespace level_testing {

inline constexpr int kFillerZones = 6;  // enough one-row zones to carry any first part past z = 75

// levels.toml text: the filler, then `zones`.
inline std::string AfterFiller(const std::string& zones) {
    std::string text;
    for (int i = 0; i < kFillerZones; ++i) text += "\"OneRow\", ";
    return TestPatternLevels(text + zones);
}

struct ZoneBuild {
    float cursorBefore = 0;
    float cursorAfter = 0;
    game::GameColor* colorBefore = nullptr;  // the current colour the zone was built in
    std::vector<game::LevelObject*> objects;

    template <class T>
    std::vector<T*> Of() const {
        std::vector<T*> out;
        for (game::LevelObject* o : objects)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
};

// Prepares the level and builds the rest of the filler.
inline void PrepareAfterFiller(LevelScene& s, game::GameColor* startColor = nullptr) {
    s.Prepare(startColor ? startColor : s.colors().front());
    while (s.level().buildPattern->counter < kFillerZones - 1) s.level().BuildNextZone();
}

inline ZoneBuild BuildNext(LevelScene& s) {
    game::Level& level = s.level();
    ZoneBuild build;
    build.cursorBefore = level.lastBuiltZ;
    build.colorBefore = level.lastColor;
    const std::size_t before = level.levelObjects.size();
    level.BuildNextZone();
    build.cursorAfter = level.lastBuiltZ;
    build.objects.assign(level.levelObjects.begin() + static_cast<std::ptrdiff_t>(before), level.levelObjects.end());
    return build;
}

// One and a half box depths: the step between boxes and rows.
inline float BoxStep(const game::LevelObject& box) { return 3 * box.halfSize.z; }

}  // namespace level_testing
