// The saved progress and settings a run started from, as the start-up loaded them into the
// game: what a replay must put back so the same input plays the same game (the sound switches
// matter too, since a played sound draws a random pitch from the one random source).
#pragma once

#include <cstdint>

namespace game {

struct SceneLinks;

struct StartingProgress {
    std::int32_t levelIndex = 0;
    std::int32_t highScores = 0;
    float inputSensitivity = 1;
    bool sounds = true;
    bool music = true;
    float musicVolume = 1;  // 0..1
    bool vibration = true;
    bool smoothCamera = false;

    // From the managers, once the start-up has loaded the store (the first frame or later).
    static StartingProgress Capture(const SceneLinks& links);
    // Into the managers of a built scene before its first frame; switches the loader's reading
    // of the store off, so these values are the ones the start-up goes on with.
    void Apply(const SceneLinks& links) const;

    bool operator==(const StartingProgress&) const = default;
};

}  // namespace game
