// Watches a long run of levels for the faults that only show over time: pools that keep
// growing (something taken and never given back), positions that turn NaN or infinite, and
// resident memory that creeps up. It reads the scene and changes nothing in it.
//
// Report lines, one every kReportEvery levels and one at the end, as key=value fields:
//   soak level=50 pools=Box:240,ColorChanger:12 poolsLastGrewAt=3 nonFinite=0 residentKB=91234
//   soak end levels=1000 pools=... poolsLastGrewAt=3 nonFinite=0 residentKBAtBaseline=91234
//     baselineLevel=50 residentKBAtEnd=91300
// poolsLastGrewAt is the last level after which some pool had more instances than after the
// level before (0: none grew after the first level); nonFinite counts the non-finite positions of active objects over
// every scan so far; residentKB is -1 where the system does not tell it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace game {

class SoakMonitor {
public:
    static constexpr int kReportEvery = 50;
    // Memory is compared against this level's, or half the run's when the run is shorter.
    static constexpr int kMemoryBaselineLevel = 50;

    // `levels` is how many levels the run will play (>= 1).
    SoakMonitor(const engine::Scene& scene, int levels);

    // After each level's result (levelsEnded counts from 1): scans the scene and the pools;
    // the report line when one is due.
    std::optional<std::string> AfterLevel(int levelsEnded);
    // The closing line, after the last level.
    std::string EndLine() const;

    // Active objects whose world position has a NaN or infinite coordinate.
    static int CountNonFinitePositions(const engine::Scene& scene);
    // Resident memory of this process in kilobytes, or -1 where /proc does not tell it.
    static long ResidentKilobytes();

    int nonFinitePositions() const { return nonFinite; }
    int poolsLastGrewAt() const { return lastGrowth; }

private:
    std::string PoolSizes() const;

    const engine::Scene& scene;
    int baselineLevel;
    int levelsSeen = 0;
    std::map<std::string, int> poolTotals;  // by pool name, as of the last scan
    int lastGrowth = 0;
    int nonFinite = 0;
    long baselineKilobytes = -1;
};

}  // namespace game
