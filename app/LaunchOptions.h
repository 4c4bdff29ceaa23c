// What the command line asked for. One table in CommandLine.cpp fills it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/PointerScript.h"

namespace app {

struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;            // empty: the platform's app data folder
    std::optional<double> quitAfter;  // seconds of unscaled time
    std::string screenshot;         // with a window: PNG of the frame at screenshotAfter, then quit
    std::optional<double> screenshotAfter;      // seconds after start; empty: quitAfter, else 3
    std::vector<ScriptedPointer> pointerScript;  // --press and --drag gestures of a screenshot run
    bool demo = false;              // the window shows the engine's demo scene instead of the game
    std::string sceneFile;          // empty: scene.toml of the assets folder
    std::string levelsFile;         // empty: levels.toml of the assets folder
    bool dumpLevel = false;         // print the level a menu switch would build as JSON, then exit
    std::optional<int> levelIndex;  // with dumpLevel or checkLevels: the level index (default 0)
    std::string pattern;            // with dumpLevel or checkLevels: "prebuilt", "test", "random"; empty: as authored
    bool checkLevels = false;       // prove every run of walls and saws of the levels passable, then exit
    std::optional<int> seeds;       // with checkLevels: how many seeds each level is built with
    bool simulate = false;          // a bot plays levels headless and prints one JSON line per level
    std::optional<int> levelCount;  // with simulate: how many levels in a row (--levels K)
    std::string bot;                // with simulate or balance: "greedy" or "idle"; empty: greedy
    std::string record;             // write the run's input to this replay file
    std::string replay;             // play this replay file back headless
    bool balance = false;           // the greedy bot's win rate, score and time per level index
    std::optional<int> levelsFrom;  // with balance or checkLevels: first level index
    std::optional<int> levelsTo;    // with balance or checkLevels: last level index (inclusive)
    std::optional<int> runs;        // with balance: runs per level index
    std::optional<float> tapRate;   // with balance: the greedy bot's taps per second at the finish
    std::string outDir;             // with balance: folder of balance.svg and balance.csv; empty: current
    std::optional<std::uint64_t> debugSaveLoop;  // with headless: that many saves (0: until killed)
};

}  // namespace app
