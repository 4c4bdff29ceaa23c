// `huehauler --headless --balance --levels-from A --levels-to B --runs N [--out DIR] [--seed S]
// [--bot greedy|idle] [--tap-rate R]`: the greedy bot plays each level index from A to B N times,
// one index after the other in one game, as a player replaying levels would (saved progress is
// neither read nor written), tapping R times a second in the finish run (default 10). Then it
// plays the first levels (A to at most A + 9) N times again at each of the tap rates 0, 2, 4, 6,
// 8 and 10, and writes into DIR (default: the current folder):
//   balance.csv       a header row and one row per level index:
//                     levelIndex,runs,wins,winRate,meanFinalScore,meanGameTime,meanMultiplier
//   balance-taps.csv  a header row and one row per swept tap rate:
//                     tapRate,runs,wins,meanMultiplier
//   balance.svg       the win rate, the mean final score and the mean level time per level
//                     index, and the mean multiplier per tap rate, as four bar charts
// The mean multiplier is that of the won levels (0 when none was won).
// A progress line per run goes to standard error while it runs. A defeat counts as a final
// score of 0; the level time is game seconds from the start of play to the result.
#pragma once

#include <string>
#include <vector>

#include "app/LaunchOptions.h"

namespace app {

// What the runs of one level index came to.
struct BalanceRow {
    int levelIndex = 0;
    int runs = 0;
    int wins = 0;
    double totalFinalScore = 0;
    double totalGameTime = 0;  // seconds
    double totalMultiplier = 0;  // of the won runs

    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
    double MeanFinalScore() const { return runs > 0 ? totalFinalScore / runs : 0; }
    double MeanGameTime() const { return runs > 0 ? totalGameTime / runs : 0; }
    double MeanMultiplier() const { return wins > 0 ? totalMultiplier / wins : 0; }
};

// What the first levels came to at one tap rate.
struct TapRateRow {
    float tapRate = 0;
    int runs = 0;
    int wins = 0;
    double totalMultiplier = 0;  // of the won runs

    double MeanMultiplier() const { return wins > 0 ? totalMultiplier / wins : 0; }
};

// Exit status 0; 2 for a wrong request (a missing or impossible range, an output folder that
// cannot be made or written); 3 when the authored files do not load; 1 when a level never ends.
int Balance(const LaunchOptions& options, const char* programPath);

std::string BalanceCsv(const std::vector<BalanceRow>& rows);
std::string TapRateCsv(const std::vector<TapRateRow>& rows);
// `sweptLevels`: the level indices the tap-rate rows played, for the panel's title.
std::string BalanceSvg(const std::vector<BalanceRow>& rows, const std::vector<TapRateRow>& tapRows,
                       std::pair<int, int> sweptLevels);

}  // namespace app
