/*
 * Samples the scene after each level and folds the results into running totals. AfterLevel adds up
 * bad positions, compares each pool's size with the previous scan and takes one memory reading at
 * the baseline level. EndLine prints those totals beside a fresh memory reading, so it belongs
 * after the last AfterLevel call.
 */
#include "game/bot/SoakMonitor.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Scene.h"

namespace game {

// The baseline is half the run, held within 1..kMemoryBaselineLevel: 20 levels give 10, 1000 give
// 50, and a single level gives 1 because 1 / 2 rounds down to 0.
SoakMonitor::SoakMonitor(const engine::Scene& scene, int levels)
    : scene(scene), baselineLevel(std::clamp(levels / 2, 1, kMemoryBaselineLevel)) {}

int SoakMonitor::CountNonFinitePositions(const engine::Scene& scene) {
    int count = 0;
    scene.ForEachObject([&count](const engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        const engine::Vec3 p = object.transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++count;
    });
    return count;
}

long SoakMonitor::ResidentKilobytes() {
    // statm: total and resident size in pages, first two fields.
    std::ifstream statm("/proc/self/statm");
    long totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return -1;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Pages become kilobytes: with 4096-byte pages, 1000 resident pages give 4000.
    return pageSize > 0 ? residentPages * (pageSize / 1024) : -1;
}

std::optional<std::string> SoakMonitor::AfterLevel(int levelsEnded) {
    levelsSeen = levelsEnded;
    nonFinite += CountNonFinitePositions(scene);
    // The map is empty only before any pool was recorded. Without this flag the first sizes,
    // compared with the 0 that a new map entry starts from, would count as growth; a pool that
    // first appears in a later scan does count.
    const bool firstScan = poolTotals.empty();
    for (const std::string& name : scene.pool.Names()) {
        const int total = scene.pool.TotalCount(name);
        int& known = poolTotals[name];
        if (!firstScan && total > known) lastGrowth = levelsEnded;
        known = total;
    }
    if (levelsEnded == baselineLevel) baselineKilobytes = ResidentKilobytes();
    if (levelsEnded % kReportEvery != 0) return std::nullopt;
    return fmt::format("soak level={} pools={} poolsLastGrewAt={} nonFinite={} residentKB={}", levelsEnded,
                       PoolSizes(), lastGrowth, nonFinite, ResidentKilobytes());
}

std::string SoakMonitor::EndLine() const {
    return fmt::format(
        "soak end levels={} pools={} poolsLastGrewAt={} nonFinite={} residentKBAtBaseline={} baselineLevel={} "
        "residentKBAtEnd={}",
        levelsSeen, PoolSizes(), lastGrowth, nonFinite, baselineKilobytes, baselineLevel, ResidentKilobytes());
}

std::string SoakMonitor::PoolSizes() const {
    std::string text;
    for (const auto& [name, total] : poolTotals) text += fmt::format("{}{}:{}", text.empty() ? "" : ",", name, total);
    return text;
}

}  // namespace game
