/*
 * Plays a range of levels with a bot and turns the results into two CSV tables and an SVG chart.
 * Balance refuses what it can before building the game, then runs PlaySeries once over the whole
 * range and once more for each swept tap rate, with the same GameApp and the same bot throughout.
 * The callbacks add each result to a row of totals, and the means are worked out from those totals
 * only when the text of the files is made. Writing comes after the last series, so a level that
 * never ends makes Balance return before it writes a report.
 */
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
#include "game/bot/GreedyBot.h"
#include "game/bot/ResultWatcher.h"
#include "game/flow/GameManager.h"
#include "game/flow/Loader.h"
#include "game/scene/GameSceneContext.h"
#include "game/level/Level.h"

namespace app {
namespace {

// The chart: four panels one above the other, in pixels.
constexpr int kChartWidth = 820;
// Room for the chart's title above the first panel; the panels are stacked from this height down.
constexpr int kTitleHeight = 50;
constexpr int kPanelHeight = 240;
constexpr int kPlotLeft = 80, kPlotRight = 30;
// The plot ends 46 + 150 = 196 pixels into a panel of 240, which leaves 44 below it for the bar
// labels.
constexpr int kPlotTop = 46, kPlotHeight = 150;  // within a panel
constexpr int kAxisCaptionHeight = 40;

// The tap rates of the multiplier panel, and how many of the first levels each plays.
constexpr float kSweptTapRates[] = {0, 2, 4, 6, 8, 10};
// A cap, not a fixed count: a shorter requested range is swept whole.
constexpr int kSweptLevels = 10;

// Returns the first reason to refuse, or nothing when the request can be played. Balance reads
// levelsFrom, levelsTo and runs without testing them again, so the check that all three are
// present has to stay ahead of any such use, including the comparison just below it.
std::optional<std::string> RefuseBalance(const LaunchOptions& options) {
    if (auto conflict = ConflictingModes(options)) return conflict;
    if (!options.levelsFrom || !options.levelsTo || !options.runs)
        return std::string("--balance needs --levels-from A, --levels-to B and --runs N");
    if (*options.levelsTo < *options.levelsFrom)
        return fmt::format("--levels-to {} is below --levels-from {}", *options.levelsTo, *options.levelsFrom);
    // The rate counts as given even when it is 0, since the test is on the optional and not on its
    // value. An empty bot name passes, because Balance takes it as greedy.
    if (options.tapRate && options.bot == "idle") return std::string("--tap-rate is the greedy bot's; the idle bot never taps");
    return std::nullopt;
}

// A round number at or above `value` (1, 2, 2.5 or 5 times a power of ten), for an axis' top.
double NiceCeiling(double value) {
    // Guards the logarithm, which has no finite value for 0 or below. It also gives a panel whose
    // bars are all 0 an axis from 0 to 1 instead of one without height.
    if (value <= 0) return 1;
    // The power of ten at or below the value: for 37, log10 is about 1.57, its floor 1 and the
    // power 10. The loop then tries 10, 20 and 25, and returns 50.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    // The steps must rise, since the first one that reaches the value wins. The small tolerance
    // keeps a value that rounding put just above a step from jumping to the next one.
    for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (value <= step * power + 1e-9) return step * power;
    // Reached only when rounding leaves even the last step short of the value.
    return 10 * power;
}

struct Bar {
    std::string label;  // under the bar
    double value;
};

// One bar chart of the SVG. The same format string serves the axis ticks and the labels over the
// bars, so it must take exactly one double.
struct Panel {
    std::string title;
    const char* color;
    const char* format;  // of a value label
    std::vector<Bar> bars;
    double fixedTop = 0;  // the axis' top when fixed (win rate), else from the data
};

// Appends one panel whose upper edge is at `top`. SVG's y grows downwards, so greater values are
// drawn at smaller y, measured up from plotBottom.
void DrawPanel(std::string& svg, const Panel& panel, int top) {
    const int plotWidth = kChartWidth - kPlotLeft - kPlotRight;
    const int plotTop = top + kPlotTop, plotBottom = plotTop + kPlotHeight;
    // Starting at 0 keeps an empty panel valid: NiceCeiling then gives it an axis top of 1.
    double highest = 0;
    for (const Bar& bar : panel.bars) highest = std::max(highest, bar.value);
    const double axisTop = panel.fixedTop > 0 ? panel.fixedTop : NiceCeiling(highest);

    svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"panel\">{}</text>\n", kPlotLeft, top + 20, panel.title);
    // Five grid lines cut the axis into quarters. With an axis top of 50, tick 1 stands for 12.5
    // and lies 37.5 pixels above the bottom line.
    for (int tick = 0; tick <= 4; ++tick) {
        const double value = axisTop * tick / 4;
        const double y = plotBottom - kPlotHeight * tick / 4.0;
        svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" class=\"grid\"/>\n", kPlotLeft, y,
                           kPlotLeft + plotWidth, y);
        // The inner format call needs fmt::runtime because the panel's format string is not known
        // when compiling. The added 4 pixels move the text's baseline down so that the number
        // looks centred on its line.
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" class=\"tick\" text-anchor=\"end\">{}</text>\n", kPlotLeft - 8,
                           y + 4, fmt::format(fmt::runtime(panel.format), value));
    }
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" class=\"axis\"/>\n", kPlotLeft, plotTop, plotBottom);
    svg += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" class=\"axis\"/>\n", kPlotLeft, plotBottom,
                       kPlotLeft + plotWidth);

    // Each bar gets an equal share of the width: 10 bars share 820 - 80 - 30 = 710 pixels, 71
    // each. Counting at least one bar avoids a division by zero for an empty panel.
    const double slot = static_cast<double>(plotWidth) / static_cast<double>(std::max<std::size_t>(panel.bars.size(), 1));
    for (std::size_t i = 0; i < panel.bars.size(); ++i) {
        const double value = panel.bars[i].value;
        // The clamp matters for a fixed axis top: a mean multiplier of 12 on the axis to 10 fills
        // the plot and goes no higher, while its label still says 12.0.
        const double height = axisTop > 0 ? kPlotHeight * std::clamp(value / axisTop, 0.0, 1.0) : 0;
        // The half puts the centre in the middle of the slot: with slots of 71 pixels the first
        // bar is centred at 80 + 35.5 = 115.5.
        const double centre = kPlotLeft + slot * (static_cast<double>(i) + 0.5);
        // Bars take 60 percent of their slot but never more than 60 pixels, so a chart of one or
        // two levels does not turn into broad blocks.
        const double barWidth = std::min(slot * 0.6, 60.0);
        svg += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
                           centre - barWidth / 2, plotBottom - height, barWidth, height, panel.color);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"value\" text-anchor=\"middle\">{}</text>\n", centre,
                           plotBottom - height - 4, fmt::format(fmt::runtime(panel.format), value));
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" class=\"tick\" text-anchor=\"middle\">{}</text>\n", centre,
                           plotBottom + 16, panel.bars[i].label);
    }
}

// Centres the text under the plot area, not under the whole chart, because the left margin is
// wider than the right. `bottom` is the lower edge of the caption's strip.
void DrawCaption(std::string& svg, const char* caption, int bottom) {
    svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"caption\" text-anchor=\"middle\">{}</text>\n",
                       kPlotLeft + (kChartWidth - kPlotLeft - kPlotRight) / 2, bottom - 12, caption);
}

// Plays the level indices first to last, `runs` times each, one after the other in the game,
// the bot tapping `tapRate` times a second at the finish (the idle bot never taps).
std::optional<std::string> PlaySeries(GameApp& game, game::Bot& bot, float tapRate, int first, int last, int runs,
                                      const std::function<void(int levelIndex, const game::LevelResult&)>& onResult) {
    // The rate stays in the bot after a series, so each series sets its own. A bot of another kind
    // fails the cast and plays on unchanged.
    if (auto* greedy = dynamic_cast<game::GreedyBot*>(&bot)) greedy->tapsPerSecond = tapRate;
    game::GameManager& flow = *game.links().gameManager;
    // The next switch to the main menu builds this index (a victory has just moved it on).
    flow.levelIndex = first;
    int played = 0;
    // Both ends of the range count, hence the + 1: levels 3 to 5 with 2 runs make 6 plays. `runs`
    // must be at least 1, as it is also the divisor below.
    const int total = (last - first + 1) * runs;
    return PlayLevels(game.scene(), bot, total, [&](const game::LevelResult& r) {
        // Whole division finds the level of a play. With first 3 and 2 runs, plays 0 and 1 belong
        // to level 3, plays 2 and 3 to level 4. The result is reported before `played` goes up, or
        // the last run of a level would be booked on the next.
        onResult(first + played / runs, r);
        ++played;
        // Set after each play but the last, so a level is repeated after a victory too, and the
        // index never goes past `last` here.
        if (played < total) flow.levelIndex = first + played / runs;
    });
}

}  // namespace

// The header's column order has to match the argument order below. A level won 3 times in 4 runs
// gets a winRate of 0.750, a share and not a percentage.
std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string csv = "levelIndex,runs,wins,winRate,meanFinalScore,meanGameTime,meanMultiplier\n";
    for (const BalanceRow& r : rows)
        csv += fmt::format("{},{},{},{:.3f},{:.1f},{:.1f},{:.2f}\n", r.levelIndex, r.runs, r.wins, r.WinRate(),
                           r.MeanFinalScore(), r.MeanGameTime(), r.MeanMultiplier());
    return csv;
}

std::string TapRateCsv(const std::vector<TapRateRow>& rows) {
    std::string csv = "tapRate,runs,wins,meanMultiplier\n";
    for (const TapRateRow& r : rows)
        csv += fmt::format("{},{},{},{:.2f}\n", r.tapRate, r.runs, r.wins, r.MeanMultiplier());
    return csv;
}

std::string BalanceSvg(const std::vector<BalanceRow>& rows, const std::vector<TapRateRow>& tapRows,
                       std::pair<int, int> sweptLevels) {
    // Makes one bar per row, labelled with the level index, so the three level panels differ only
    // in the value they pick.
    const auto perLevel = [&rows](const std::function<double(const BalanceRow&)>& value) {
        std::vector<Bar> bars;
        for (const BalanceRow& r : rows) bars.push_back({std::to_string(r.levelIndex), value(r)});
        return bars;
    };
    std::vector<Bar> perTapRate;
    for (const TapRateRow& r : tapRows) perTapRate.push_back({fmt::format("{}", r.tapRate), r.MeanMultiplier()});
    // The order matters: the first three panels share the level axis and are drawn in a loop, the
    // fourth is placed by itself. The win rate and the multiplier fix their axis tops at 100 and
    // 10, which makes charts of different runs comparable by eye; the other two scale to their
    // data.
    const Panel panels[] = {
        {"Win rate (%)", "#3c9d5d", "{:.0f}", perLevel([](const BalanceRow& r) { return 100 * r.WinRate(); }), 100},
        {"Mean final score (points, a defeat counts 0)", "#3b6fb6", "{:.0f}",
         perLevel([](const BalanceRow& r) { return r.MeanFinalScore(); })},
        {"Mean level time (s of game time)", "#d08a2c", "{:.1f}", perLevel([](const BalanceRow& r) { return r.MeanGameTime(); })},
        {fmt::format("Mean multiplier of the won levels {} to {}, by taps per second at the finish", sweptLevels.first,
                     sweptLevels.second),
         "#8e44ad", "{:.1f}", perTapRate, 10},
    };
    // The first row speaks for the others in the title, since a finished series gives each level
    // the same number of runs.
    const int runs = rows.empty() ? 0 : rows.front().runs;
    // 50 + 4 * 240 + 2 * 40 = 1090 pixels. A further panel or caption has to be added here too, or
    // it falls outside the picture.
    const int height = kTitleHeight + kPanelHeight * 4 + kAxisCaptionHeight * 2;
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">\n"
        "<style>text{{font-family:sans-serif;fill:#222}}.title{{font-size:18px;font-weight:bold}}"
        ".panel{{font-size:14px;font-weight:bold}}.tick,.value{{font-size:11px}}.caption{{font-size:13px}}"
        ".axis{{stroke:#222;stroke-width:1.5}}.grid{{stroke:#ddd;stroke-width:1}}</style>\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
        "<text x=\"{2}\" y=\"30\" class=\"title\">Hue Hauler balance: {3} run(s) per level index</text>\n",
        kChartWidth, height, kPlotLeft, runs);
    for (int i = 0; i < 3; ++i) DrawPanel(svg, panels[i], kTitleHeight + kPanelHeight * i);
    // The first caption's strip ends at 50 + 720 + 40 = 810, where the fourth panel begins. That
    // panel and the last caption then end at 810 + 240 + 40 = 1090, the chart's height.
    const int levelCaptionBottom = kTitleHeight + kPanelHeight * 3 + kAxisCaptionHeight;
    DrawCaption(svg, "level index", levelCaptionBottom);
    DrawPanel(svg, panels[3], levelCaptionBottom);
    DrawCaption(svg, "taps per second at the finish", height);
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
    // The error code keeps this call from throwing. Its value is not read, because the question
    // that counts is whether the folder exists afterwards, whoever made it.
    fs::create_directories(folder, made);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "huehauler: --out '%s' is not a folder that can be made\n", folder.string().c_str());
        return kExitBadRequest;
    }

    constexpr const char* kOutputNames[] = {"balance.csv", "balance.svg"};
    // Asked before any level is played, so that a refusal does not come after a long run.
    for (const char* name : kOutputNames)
        if (auto refusal = RefuseOutputFile("--out", (folder / name).string())) {
            std::fprintf(stderr, "huehauler: %s\n", refusal->c_str());
            return kExitBadRequest;
        }

    // A copy without the data folder, so a --data-dir from the command line does not reach the
    // game being built.
    LaunchOptions inMemory = options;
    inMemory.dataDir.clear();
    GameApp game;
    if (auto error = game.Build(inMemory, programPath)) {
        std::fprintf(stderr, "huehauler: %s\n", error->c_str());
        return kExitBadAuthoredData;
    }
    const game::SceneLinks& links = game.links();
    const int first = *options.levelsFrom, last = *options.levelsTo, runs = *options.runs;
    // Needs the built game, because only the authored data tell how many patterns there are. With
    // 12 patterns the last index allowed is 11.
    if (links.usedPatternType == game::Level::UsedBuildPattern::PreBuiltPatterns &&
        last >= static_cast<int>(links.buildPatterns.size())) {
        std::fprintf(stderr, "huehauler: --levels-to %d is beyond the authored patterns (0 to %zu)\n", last,
                     links.buildPatterns.size() - 1);
        return kExitBadRequest;
    }
    // Seeded once for both series and printed, so that a run whose seed was not given can be
    // repeated with --seed.
    const std::uint64_t seed = ChooseSeed(options);
    engine::Random::Global().Seed(seed);
    std::fprintf(stderr, "huehauler: balance of level indices %d to %d, %d run(s) each, seed %llu\n", first, last, runs,
                 static_cast<unsigned long long>(seed));

    // One game plays every run, as one player would replay levels.
    links.loader->loadPreferences = false;
    std::vector<BalanceRow> rows;
    // One row per index in rising order, made up front; the callback depends on this when it finds
    // a row by levelIndex - first.
    for (int levelIndex = first; levelIndex <= last; ++levelIndex) rows.push_back(BalanceRow{levelIndex});
    std::unique_ptr<game::Bot> bot = game::Bot::Make(options.bot.empty() ? "greedy" : options.bot);
    const float tapRate = options.tapRate.value_or(game::GreedyBot::kFastTapsPerSecond);
    std::optional<std::string> stuck =
        PlaySeries(game, *bot, tapRate, first, last, runs, [&](int levelIndex, const game::LevelResult& r) {
            BalanceRow& row = rows[static_cast<std::size_t>(levelIndex - first)];
            ++row.runs;
            row.wins += r.victory ? 1 : 0;
            row.totalFinalScore += r.finalScores;
            row.totalGameTime += r.gameTime;
            // Only victories add to this total, because MeanMultiplier divides it by the wins and
            // not by the runs.
            row.totalMultiplier += r.victory ? r.multiplier : 0;
            std::fprintf(stderr, "huehauler: balance level %d run %d/%d: %s, %d points, x%.1f, %.1f s\n", row.levelIndex,
                         row.runs, runs, r.victory ? "victory" : "defeat", r.finalScores, r.multiplier, r.gameTime);
        });
    // Both ends are included: for levels 5 to 30 the sweep plays 5 to 14, for levels 5 to 8 just
    // those four.
    const std::pair<int, int> swept{first, std::min(last, first + kSweptLevels - 1)};
    std::vector<TapRateRow> tapRows;
    for (const float rate : kSweptTapRates) {
        // Covers the main series as well as the sweep: once a level has failed to end, no further
        // series starts.
        if (stuck) break;
        // The reference holds during the series because the vector grows only at the start of the
        // next round.
        TapRateRow& row = tapRows.emplace_back(TapRateRow{rate});
        stuck = PlaySeries(game, *bot, rate, swept.first, swept.second, runs, [&](int levelIndex, const game::LevelResult& r) {
            ++row.runs;
            row.wins += r.victory ? 1 : 0;
            row.totalMultiplier += r.victory ? r.multiplier : 0;
            std::fprintf(stderr, "huehauler: balance at %g taps/s, level %d: %s, x%.1f\n", rate, levelIndex,
                         r.victory ? "victory" : "defeat", r.multiplier);
        });
    }
    game.scene().Quit();
    if (stuck) {
        std::fprintf(stderr, "huehauler: %s\n", stuck->c_str());
        return 1;
    }

    // The three texts are complete before the first is written. A failed write stops the loop, and
    // files written before it stay in the folder.
    for (const auto& [name, text] : {std::pair{"balance.csv", BalanceCsv(rows)}, std::pair{"balance-taps.csv", TapRateCsv(tapRows)},
                                     std::pair{"balance.svg", BalanceSvg(rows, tapRows, swept)}}) {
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
