// `huehauler --headless --balance --levels-from A --levels-to B --runs N [--out DIR] [--seed S]
// [--bot greedy|idle]`: the greedy bot plays each level index from A to B N times, one index after
// the other in one game, as a player replaying levels would (saved progress is neither read nor
// written), and writes into DIR (default: the current folder):
//   balance.csv  a header row and one row per level index:
//                levelIndex,runs,wins,winRate,meanFinalScore,meanGameTime
//   balance.svg  the win rate, the mean final score and the mean level time per level index,
//                as three bar charts with axes and labels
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

    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
    double MeanFinalScore() const { return runs > 0 ? totalFinalScore / runs : 0; }
    double MeanGameTime() const { return runs > 0 ? totalGameTime / runs : 0; }
};

// Exit status 0; 2 for a wrong request (a missing or impossible range, an output folder that
// cannot be made or written); 3 when the authored files do not load; 1 when a level never ends.
int Balance(const LaunchOptions& options, const char* programPath);

std::string BalanceCsv(const std::vector<BalanceRow>& rows);
std::string BalanceSvg(const std::vector<BalanceRow>& rows);

}  // namespace app
