// huehauler-bench: measures the game against its performance budgets and writes the report.
//
//   huehauler-bench [--build-dir DIR] [--out FILE] [--only KEY,KEY...]
//   huehauler-bench [--build-dir DIR] [--data-dir DIR] --play-in-window FILE   (the report's own window run)
//
// DIR holds huehauler, huehauler-bare-window, the first-frame probe and assets/ (default: the
// build tree this program was built in); FILE defaults to DIR/bench.json. The window figures need a display
// (make bench runs the report under Xvfb).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/HeapPolicy.h"
#include "engine/core/Log.h"
#include "report/BenchSetup.h"
#include "report/GameCosts.h"
#include "report/ProcessCosts.h"
#include "report/Report.h"
#include "report/WindowCosts.h"
#include "report/WindowPlay.h"

namespace {

using bench::Report;

struct Measure {
    std::vector<std::string> keys;  // the figures it sets
    std::function<void(const bench::BenchSetup&, Report&)> run;
};

void DeclareFigures(Report& report) {
    report.Declare("stepCostRatio", 1.3, Report::Bound::AtMost);
    report.Declare("frameCostRatioDriving", 1.5, Report::Bound::AtMost);
    report.Declare("allocsPerFrameDriving", 0, Report::Bound::AtMost);
    report.Declare("allocsPerFrameFlight", 0, Report::Bound::AtMost);
    report.Declare("buildZoneCostRatio", 1.2, Report::Bound::AtMost);
    report.Declare("simSpeed", 300, Report::Bound::AtLeast);
    report.Declare("startupRatio", 2.0, Report::Bound::AtMost);
    report.Declare("drawCallsPeak", 20, Report::Bound::AtMost);
    report.Declare("peakRssHeadlessMiB", 40, Report::Bound::AtMost);
    report.Declare("peakRssWindowMiB", 120, Report::Bound::AtMost);
    report.Declare("drawCallsPeakSymbols", 20, Report::Bound::AtMost);
    report.Declare("peakRssWindowPlayMiB", 140, Report::Bound::AtMost);
    report.Declare("windowOverBareMiB", 30, Report::Bound::AtMost);
    report.Declare("allocsPerFrameWindow", 0, Report::Bound::AtMost);
    report.Declare("binarySizeMiB", 5, Report::Bound::AtMost);
    report.Declare("inputLatencyFrames", 1, Report::Bound::AtMost);
}

// The in-process cost figures come first, before any window or child process has run.
std::vector<Measure> Measures() {
    return {
        {{"stepCostRatio", "allocsPerFrameFlight"}, bench::MeasureFlight},
        {{"frameCostRatioDriving", "allocsPerFrameDriving"}, bench::MeasureDriving},
        {{"buildZoneCostRatio"}, bench::MeasureZoneBuilding},
        {{"simSpeed"}, bench::MeasureSimSpeed},
        {{"drawCallsPeak", "drawCallsPeakSymbols", "allocsPerFrameWindow", "peakRssWindowPlayMiB", "windowOverBareMiB"},
         bench::MeasureWindowPlay},
        {{"inputLatencyFrames"}, bench::MeasureInputLatency},
        {{"startupRatio"}, bench::MeasureStartup},
        {{"peakRssHeadlessMiB"}, bench::MeasureHeadlessMemory},
        {{"peakRssWindowMiB"}, bench::MeasureWindowMemory},
        {{"binarySizeMiB"}, bench::MeasureBinarySize},
    };
}

bool Wanted(const Measure& measure, const std::vector<std::string>& only) {
    if (only.empty()) return true;
    for (const std::string& key : measure.keys)
        for (const std::string& o : only)
            if (key == o) return true;
    return false;
}

std::vector<std::string> SplitKeys(std::string_view text) {
    std::vector<std::string> keys;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        if (comma != 0) keys.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return keys;
}

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "huehauler-bench: %s\nusage: huehauler-bench [--build-dir DIR] [--out FILE] [--only KEY,KEY...]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchSetup setup;
    setup.buildFolder = HUEHAULER_BENCH_BUILD_DIR;
    std::string out, playInWindow;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing the value of " + std::string(arg)).c_str());
        const char* value = argv[++i];
        if (arg == "--build-dir") {
            setup.buildFolder = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--data-dir") {
            setup.dataFolder = value;
        } else if (arg == "--play-in-window") {
            playInWindow = value;
        } else if (arg == "--only") {
            only = SplitKeys(value);
        } else {
            return Usage(("unknown option " + std::string(arg)).c_str());
        }
    }
    // The report hears the game as a player does. Without a sound device the game makes no clips
    // and OpenAL no mixing context (some 10 MiB), so every run it makes, children included, gets
    // OpenAL Soft's null output: a device that mixes in time like a real one and plays nothing,
    // the same on every machine, and a report that stays quiet.
    setenv("ALSOFT_DRIVERS", "null", 1);
    setup.assetsFolder = setup.buildFolder + "/assets";
    if (out.empty()) out = setup.buildFolder + "/bench.json";
    engine::Log::SetConsoleEnabled(false);
    if (!playInWindow.empty()) {
        // Its memory is the program's: it plays under the program's own heap policy. The cost
        // figures are left to the C library's: the bare Bullet world they copy again and again
        // would only make its large blocks anew under it.
        engine::KeepLargeBlocksOffTheHeap();
        return bench::PlayInWindow(setup, playInWindow);
    }

    Report report;
    DeclareFigures(report);
    for (const Measure& measure : Measures()) {
        if (!Wanted(measure, only)) continue;
        std::string names;
        for (const std::string& key : measure.keys) names += (names.empty() ? "" : ", ") + key;
        std::fprintf(stderr, "measuring %s\n", names.c_str());
        measure.run(setup, report);
    }
    std::fputs(report.Summary().c_str(), stdout);
    if (auto failed = report.Write(out)) {
        std::fprintf(stderr, "huehauler-bench: %s\n", failed->c_str());
        return 1;
    }
    std::printf("written to %s\n", out.c_str());
    return 0;
}
