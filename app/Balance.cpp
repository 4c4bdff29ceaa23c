#include "app/Balance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "app/GameApp.h"
#include "app/OutputFile.h"
#include "app/Simulate.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/bot/Bot.h"
#include "game/bot/ResultWatcher.h"
#include "game/flow/GameManager.h"
#include "game/flow/Loader.h"
#include "game/scene/GameSceneContext.h"
#include "game/level/Level.h"

namespace app {
namespace {

// The chart: three panels one above the other, in pixels.
constexpr int kChartWidth = 820;
constexpr int kTitleHeight = 50;
constexpr int kPanelHeight = 240;
constexpr int kPlotLeft = 80, kPlotRight = 30;
constexpr int kPlotTop = 46, kPlotHeight = 150;  // within a panel
constexpr int kAxisCaptionHeight = 40;

std::optional<std::string> RefuseBalance(const LaunchOptions& options) {
    if (auto conflict = ConflictingModes(options)) return conflict;
    if (!options.levelsFrom || !options.levelsTo || !options.runs)
        return std::string("--balance needs --levels-from A, --levels-to B and --runs N");
    if (*options.levelsTo < *options.levelsFrom)
        return fmt::format("--levels-to {} is below --levels-from {}", *options.levelsTo, *options.levelsFrom);
    return std::nullopt;
}

// A round number at or above `value` (1, 2, 2.5 or 5 times a power of ten), for an axis' top.
double NiceCeiling(double value) {
    if (value <= 0) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (value <= step * power + 1e-9) return step * power;
    return 10 * power;
}

struct Series {
    const char* title;
    const char* color;
    const char* format;  // of a value label
    std::function<double(const BalanceRow&)> value;
    double fixedTop = 0;  // the axis' top when fixed (win rate), else from the data
};

void DrawPanel(std::string& svg, const std::vector<BalanceRow>& rows, const Series& series, int top) {
    const int plotWidth = kChartWidth - kPlotLeft - kPlotRight;
    const int plotTop = top + kPlotTop, plotBottom = plotTop + kPlotHeight;
    double highest = 0;
    for (const BalanceRow& row : rows) highest = std::max(highest, series.value(row));
    const double axisTop = series.fixedTop > 0 ? series.fixedTop : NiceCeiling(highest);

    svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"panel\">{}</text>\n", kPlotLeft, top + 20, series.title);
    for (int tick = 0; tick <= 4; ++tick) {
        const double value = axisTop * tick / 4;
        const double y = plotBottom - kPlotHeight * tick / 4.0;
        svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" class=\"grid\"/>\n", kPlotLeft, y,
                           kPlotLeft + plotWidth, y);
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"end\">{}</text>\n", kPlotLeft - 8,
                           y + 4, fmt::format(fmt::runtime(series.format), value));
    }
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" class=\"axis\"/>\n", kPlotLeft, plotTop, plotBottom);
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" class=\"axis\"/>\n", kPlotLeft, plotBottom,
                       kPlotLeft + plotWidth);

    const double slot = static_cast<double>(plotWidth) / static_cast<double>(std::max<std::size_t>(rows.size(), 1));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double value = series.value(rows[i]);
        const double height = axisTop > 0 ? kPlotHeight * std::clamp(value / axisTop, 0.0, 1.0) : 0;
        const double centre = kPlotLeft + slot * (static_cast<double>(i) + 0.5);
        const double barWidth = std::min(slot * 0.6, 60.0);
        svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
                           centre - barWidth / 2, plotBottom - height, barWidth, height, series.color);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"value\" text-anchor=\"middle\">{}</text>\n", centre,
                           plotBottom - height - 4, fmt::format(fmt::runtime(series.format), value));
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" class=\"tick\" text-anchor=\"middle\">{}</text>\n", centre,
                           plotBottom + 16, rows[i].levelIndex);
    }
}

}  // namespace

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string csv = "levelIndex,runs,wins,winRate,meanFinalScore,meanGameTime\n";
    for (const BalanceRow& r : rows)
        csv += fmt::format("{},{},{},{:.3f},{:.1f},{:.1f}\n", r.levelIndex, r.runs, r.wins, r.WinRate(),
                           r.MeanFinalScore(), r.MeanGameTime());
    return csv;
}

std::string BalanceSvg(const std::vector<BalanceRow>& rows) {
    const Series series[] = {
        {"Win rate (%)", "#3c9d5d", "{:.0f}", [](const BalanceRow& r) { return 100 * r.WinRate(); }, 100},
        {"Mean final score (points, a defeat counts 0)", "#3b6fb6", "{:.0f}",
         [](const BalanceRow& r) { return r.MeanFinalScore(); }},
        {"Mean level time (s of game time)", "#d08a2c", "{:.1f}", [](const BalanceRow& r) { return r.MeanGameTime(); }},
    };
    const int runs = rows.empty() ? 0 : rows.front().runs;
    const int height = kTitleHeight + kPanelHeight * 3 + kAxisCaptionHeight;
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
        "<style>text{{font-family:sans-serif;fill:#222}}.title{{font-size:18px;font-weight:bold}}"
        ".panel{{font-size:14px;font-weight:bold}}.tick,.value{{font-size:11px}}.caption{{font-size:13px}}"
        ".axis{{stroke:#222;stroke-width:1.5}}.grid{{stroke:#ddd;stroke-width:1}}</style>\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
        "<text x=\"{2}\" y=\"30\" class=\"title\">Hue Hauler balance: {3} run(s) per level index</text>\n",
        kChartWidth, height, kPlotLeft, runs);
    for (int i = 0; i < 3; ++i) DrawPanel(svg, rows, series[i], kTitleHeight + kPanelHeight * i);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"caption\" text-anchor=\"middle\">level index</text>\n",
                       kPlotLeft + (kChartWidth - kPlotLeft - kPlotRight) / 2, height - 12);
    return svg + "</svg>\n";
}

int Balance(const LaunchOptions& options, const char* programPath) {
    if (auto refusal = RefuseBalance(options)) {
        std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
        return kExitBadRequest;
    }
    namespace fs = std::filesystem;
    const fs::path folder = options.outDir.empty() ? fs::path(".") : fs::path(options.outDir);
    std::error_code made;
    fs::create_directories(folder, made);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "huehauler: --out '%s' is not a folder that can be made\n", folder.string().c_str());
        return kExitBadRequest;
    }

    constexpr const char* kOutputNames[] = {"balance.csv", "balance.svg"};
    for (const char* name : kOutputNames)
        if (auto refusal = RefuseOutputFile("--out", (folder / name).string())) {
            std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
            return kExitBadRequest;
        }

    LaunchOptions inMemory = options;
    inMemory.dataDir.clear();
    GameApp game;
    if (auto error = game.Build(inMemory, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", error->c_str());
        return kExitBadAuthoredData;
    }
    const game::SceneLinks& links = game.links();
    const int first = *options.levelsFrom, last = *options.levelsTo, runs = *options.runs;
    if (links.usedPatternType == game::Level::UsedBuildPattern::PreBuiltPatterns &&
        last >= static_cast<int>(links.buildPatterns.size())) {
        std::fprintf(stderr, "huehauler: --levels-to %d is beyond the authored patterns (0 to %zu)\n", last,
                     links.buildPatterns.size() - 1);
        return kExitBadRequest;
    }
    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::Global().Seed(seed);
    std::fprintf(stderr, "huehauler: balance of level indices %d to %d, %d run(s) each, seed %llu\n", first, last, runs,
                 static_cast<unsigned long long>(seed));

    // One game plays every run, as one player would replay levels: each result sets the level
    // index the next switch to the main menu builds (a victory has just moved it on).
    links.loader->loadPreferences = false;
    links.gameManager->levelIndex = first;
    std::vector<BalanceRow> rows;
    for (int levelIndex = first; levelIndex <= last; ++levelIndex) rows.push_back(BalanceRow{levelIndex});
    int played = 0;
    const int total = (last - first + 1) * runs;
    const auto tally = [&](const game::LevelResult& r) {
        BalanceRow& row = rows[static_cast<std::size_t>(played / runs)];
        ++row.runs;
        row.wins += r.victory ? 1 : 0;
        row.totalFinalScore += r.finalScores;
        row.totalGameTime += r.gameTime;
        std::fprintf(stderr, "huehauler: balance level %d run %d/%d: %s, %d points, %.1f s\n", row.levelIndex, row.runs,
                     runs, r.victory ? "victory" : "defeat", r.finalScores, r.gameTime);
        ++played;
        if (played < total) links.gameManager->levelIndex = first + played / runs;
    };
    std::unique_ptr<game::Bot> bot = game::Bot::Make(options.bot.empty() ? "greedy" : options.bot);
    const std::optional<std::string> stuck = PlayLevels(game.scene(), *bot, total, tally);
    game.scene().Quit();
    if (stuck) {
        std::fprintf(stderr, "huehauler: %s\n", stuck->c_str());
        return 1;
    }

    for (const auto& [name, text] : {std::pair{"balance.csv", BalanceCsv(rows)}, std::pair{"balance.svg", BalanceSvg(rows)}}) {
        const std::string path = (folder / name).string();
        if (auto failed = WriteOutputFile("--out", path, text)) {
            std::fprintf(stderr, "huehauler: %s\n", failed->c_str());
            return kExitWriteFailed;
        }
        std::fprintf(stderr, "huehauler: wrote %s\n", path.c_str());
    }
    return 0;
}

}  // namespace app
