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
    std::optional<int> levelIndex;  // with dumpLevel: the level index (default 0)
    std::string pattern;            // with dumpLevel: "prebuilt", "test", "random"; empty: as authored
    std::optional<std::uint64_t> debugSaveLoop;  // with headless: that many saves (0: until killed)
};

}  // namespace app
