/*
 * Turns the program's arguments into LaunchOptions by way of one table, which also supplies the
 * help text. ParseCommandLine finds each argument's entry, fetches its value and hands it to the
 * entry's handler, which stores it and says whether it was well formed. The parse stops at the
 * first error. Only single values are judged here; whether options fit together is left to the
 * code that uses them, such as RefuseCheck.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace app {
namespace {

// Handler for an option's argument: false when the argument is malformed.
using Apply = std::function<bool(LaunchOptions&, std::string_view)>;

// One entry of the table. The views do not own their text; they point at string literals, which
// last as long as the program.
struct Option {
    std::string_view name;
    std::string_view argument;  // empty: a flag without argument
    std::string_view help;
    Apply apply;
};

// Accepts a finite number that fills the whole text, so "3s" is refused. The copy is there because
// strtod needs a terminated string, which a view does not promise.
std::optional<double> ParseNumber(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // The empty text needs its own test, as strtod stops at its start, which is also its end.
    // errno catches numbers out of range, and isfinite catches "inf" and "nan", which strtod reads
    // without an error.
    if (s.empty() || end != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    const std::string s(text);
    // A leading sign is refused beforehand because strtoull takes a minus and wraps the number
    // round: "-1" would come out as 18446744073709551615.
    if (s.empty() || s[0] == '-' || s[0] == '+') return std::nullopt;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise spoil a good number.
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno != 0) return std::nullopt;
    return v;
}

std::optional<int> ParseInt(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Where long has 64 bits, 3000000000 parses without an error and only the comparison with
    // INT_MAX stops it. Where long has 32 bits, errno does.
    if (s.empty() || end != s.c_str() + s.size() || errno != 0 || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

// A whole number in [min, max]; the ranges keep the products of counts within an int.
std::optional<int> ParseIntIn(std::string_view text, int min, int max) {
    const std::optional<int> v = ParseInt(text);
    if (!v || *v < min || *v > max) return std::nullopt;
    return v;
}

// Balance reports cover at most this many level indices and runs of each.
constexpr int kMaxBalanceLevelIndex = 9999;
// With indices 0 to 9999 the largest request is 10000 * 10000 = 100 million plays, which an int
// holds; PlaySeries multiplies the two as ints.
constexpr int kMaxBalanceRuns = 10000;

// Adds to the list instead of replacing, which is what makes --press and --drag repeatable, and
// keeps both kinds in the order given. A malformed gesture adds nothing and returns false.
bool AddGesture(LaunchOptions& o, const std::optional<ScriptedPointer>& gesture) {
    if (gesture) o.pointerScript.push_back(*gesture);
    return gesture.has_value();
}

// The table is built on the first call and never changes, so pointers to its entries stay valid.
// Its order is the order of the help. The flags' handlers return the assignment itself, which sets
// the field and yields true. When an option comes twice, the later value generally replaces the
// earlier one.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--help", "", "print this list and exit",
         [](LaunchOptions& o, std::string_view) { return o.help = true; }},
        {"--version", "", "print the version and exit",
         [](LaunchOptions& o, std::string_view) { return o.version = true; }},
        {"--seed", "N", "seed the random source (a whole number >= 0) so a run can be repeated",
         [](LaunchOptions& o, std::string_view a) {
             o.seed = ParseUnsigned(a);
             return o.seed.has_value();
         }},
        {"--data-dir", "DIR", "keep saved progress and screenshots in DIR instead of the usual folder",
         [](LaunchOptions& o, std::string_view a) {
             o.dataDir = std::string(a);
             return !a.empty();
         }},
        {"--headless", "", "run without window or sound, 1/60 s frames as fast as possible",
         [](LaunchOptions& o, std::string_view) { return o.headless = true; }},
        {"--quit-after", "SECONDS", "quit normally after that much real (headless: simulated) time",
         [](LaunchOptions& o, std::string_view a) {
             o.quitAfter = ParseNumber(a);
             // 0 is allowed; the test for a value comes first because the optional is empty after
             // a malformed number.
             return o.quitAfter && *o.quitAfter >= 0;
         }},
        {"--screenshot", "FILE",
         "in a window, run on fixed 1/60 s frames, save the frame at --after to FILE (PNG) and quit",
         [](LaunchOptions& o, std::string_view a) {
             o.screenshot = std::string(a);
             return !a.empty();
         }},
        {"--after", "SECONDS", "with --screenshot: the moment of the picture (default: --quit-after, else 3)",
         [](LaunchOptions& o, std::string_view a) {
             o.screenshotAfter = ParseNumber(a);
             return o.screenshotAfter && *o.screenshotAfter >= 0;
         }},
        {"--press", "X,Y@T", "with --screenshot: tap the window at pixel X,Y, T seconds after start (repeatable)",
         [](LaunchOptions& o, std::string_view a) { return AddGesture(o, ParsePress(a)); }},
        {"--drag", "X1,Y1:X2,Y2@T1-T2", "with --screenshot: drag from X1,Y1 to X2,Y2 between T1 and T2 (repeatable)",
         [](LaunchOptions& o, std::string_view a) { return AddGesture(o, ParseDrag(a)); }},
        {"--demo", "", "show the engine's demo scene in the window instead of the game",
         [](LaunchOptions& o, std::string_view) { return o.demo = true; }},
        {"--scene", "FILE", "read the scene's authored tuning from FILE instead of assets/scene.toml",
         [](LaunchOptions& o, std::string_view a) {
             o.sceneFile = std::string(a);
             return !a.empty();
         }},
        // A whole number is a count of levels for --simulate; a file named like one is "./10".
        {"--levels", "FILE|K",
         "read the levels' zone sequences from FILE instead of assets/levels.toml; with --simulate, a whole "
         "number K >= 1 is how many levels to play",
         [](LaunchOptions& o, std::string_view a) {
             // The number is tried first, so "10" becomes a count and "./10" a file name. Whether
             // --simulate was given is not asked here, as it may still follow on the command line.
             if (const std::optional<std::uint64_t> count = ParseUnsigned(a)) {
                 // Limits the count before narrowing it: 5000000000 becomes INT_MAX instead of an
                 // unrelated int. The test below looks at the unclamped number and refuses 0.
                 o.levelCount = static_cast<int>(std::min<std::uint64_t>(*count, INT_MAX));
                 return *count >= 1;
             }
             o.levelsFile = std::string(a);
             return !a.empty();
         }},
        {"--dump-level", "", "print the level a switch to the main menu builds, up to its finish, as JSON",
         [](LaunchOptions& o, std::string_view) { return o.dumpLevel = true; }},
        {"--check-levels", "",
         "prove every run of walls and saws of the levels passable at every arrival moment and speed (exit 1 names "
         "the first that is not)",
         [](LaunchOptions& o, std::string_view) { return o.checkLevels = true; }},
        {"--seeds", "K", "with --check-levels: build each level with K seeds, from --seed S on (default 1)",
         [](LaunchOptions& o, std::string_view a) {
             o.seeds = ParseInt(a);
             return o.seeds && *o.seeds >= 1;
         }},
        {"--level-index", "N", "with --dump-level or --check-levels: the level index to build (a whole number; default 0)",
         [](LaunchOptions& o, std::string_view a) {
             o.levelIndex = ParseInt(a);
             return o.levelIndex.has_value();
         }},
        {"--pattern", "KIND", "with --dump-level or --check-levels: prebuilt, test or random zone sequence (default: as authored)",
         [](LaunchOptions& o, std::string_view a) {
             o.pattern = std::string(a);
             // The names are compared exactly, so "Random" is malformed. CheckLevels relies on
             // this when it takes a name other than "prebuilt" to mean test or random.
             return a == "prebuilt" || a == "test" || a == "random";
         }},
        {"--simulate", "", "with --headless: a bot plays --levels K levels in a row, one JSON result line each",
         [](LaunchOptions& o, std::string_view) { return o.simulate = true; }},
        {"--bot", "NAME", "with --simulate or --balance: greedy (steers for its colour, taps fast) or idle",
         [](LaunchOptions& o, std::string_view a) {
             o.bot = std::string(a);
             return a == "greedy" || a == "idle";
         }},
        {"--record", "FILE", "in a window or with --simulate: write every input event of the run to FILE",
         [](LaunchOptions& o, std::string_view a) {
             o.record = std::string(a);
             return !a.empty();
         }},
        {"--replay", "FILE", "play a --record file back headless, printing the same JSON result lines",
         [](LaunchOptions& o, std::string_view a) {
             o.replay = std::string(a);
             return !a.empty();
         }},
        {"--balance", "", "with --headless: the greedy bot's win rate, score and time per level index",
         [](LaunchOptions& o, std::string_view) { return o.balance = true; }},
        {"--levels-from", "A", "with --balance or --check-levels: the first level index (a whole number from 0 to 9999)",
         [](LaunchOptions& o, std::string_view a) {
             // Only the bounds are checked. Whether A is at most B cannot be told here, since
             // --levels-to may come before or after; RefuseBalance and RefuseCheck compare the
             // two.
             o.levelsFrom = ParseIntIn(a, 0, kMaxBalanceLevelIndex);
             return o.levelsFrom.has_value();
         }},
        {"--levels-to", "B", "with --balance or --check-levels: the last level index (a whole number from A to 9999)",
         [](LaunchOptions& o, std::string_view a) {
             o.levelsTo = ParseIntIn(a, 0, kMaxBalanceLevelIndex);
             return o.levelsTo.has_value();
         }},
        {"--runs", "N", "with --balance: runs per level index (a whole number from 1 to 10000)",
         [](LaunchOptions& o, std::string_view a) {
             o.runs = ParseIntIn(a, 1, kMaxBalanceRuns);
             return o.runs.has_value();
         }},
        {"--tap-rate", "R", "with --balance: the greedy bot's taps per second at the finish (0 to 30; default 10)",
         [](LaunchOptions& o, std::string_view a) {
             const std::optional<double> rate = ParseNumber(a);
             // The range is tested on the double before it is narrowed to float; 0 and 30 are both
             // accepted.
             if (rate && *rate >= 0 && *rate <= 30) o.tapRate = static_cast<float>(*rate);
             return o.tapRate.has_value();
         }},
        {"--out", "DIR", "with --balance: write balance.svg and balance.csv into DIR instead of the current folder",
         [](LaunchOptions& o, std::string_view a) {
             o.outDir = std::string(a);
             return !a.empty();
         }},
        {"--debug-save-loop", "N",
         "with --headless: save progress N times (0: until killed), LevelIndex and HighScores one higher "
         "each time, printing \"saved V\" after each",
         [](LaunchOptions& o, std::string_view a) {
             // 0 is a valid argument with its own meaning, so only an empty optional counts as
             // malformed.
             o.debugSaveLoop = ParseUnsigned(a);
             return o.debugSaveLoop.has_value();
         }},
    };
    return options;
}

}  // namespace

// Reads the arguments from left to right, skipping the program's name. On an error it returns at
// once, and the options stored so far remain in the result, so a caller has to look at the error
// before using them.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        // Kept apart from the value because "--out=" does give one, an empty one. Without the
        // flag, the next argument would be taken as its value.
        bool inlineValue = false;
        // Splits at the first '=' only, so "--out=a=b" gives the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Option* option = nullptr;
        // Names must match in full; there are no abbreviations. The loop has no early exit, so
        // this relies on the names in the table being unique.
        for (const Option& o : Options())
            if (o.name == arg) option = &o;
        if (!option) {
            result.error = fmt::format("unknown option '{}' (see --help)", argv[i]);
            return result;
        }
        // An empty placeholder marks a flag. "--headless=1" is refused instead of having its value
        // dropped.
        if (option->argument.empty()) {
            if (inlineValue) {
                result.error = fmt::format("option '{}' takes no value", option->name);
                return result;
            }
        } else if (!inlineValue) {
            if (i + 1 >= argc) {
                result.error = fmt::format("option '{}' needs a value: {} {}", option->name, option->name,
                                           option->argument);
                return result;
            }
            // Takes the next argument whatever it looks like, even one that begins with dashes,
            // and moves i on so that it is not read as an option too.
            value = argv[++i];
        }
        if (!option->apply(result.options, value)) {
            // The help names the range, which the placeholder alone does not.
            result.error = fmt::format("option '{}' has a malformed value '{}': expected {}; {}", option->name,
                                       value, option->argument, option->help);
            return result;
        }
    }
    return result;
}

// Lists the table in its own order, so a new entry appears in the help without a change here.
std::string HelpText() {
    std::string text = "Usage: huehauler [options]\n\nOptions:\n";
    for (const Option& o : Options()) {
        std::string left(o.name);
        if (!o.argument.empty()) left += " " + std::string(o.argument);
        // 22 is a least width, not a limit. "--drag X1,Y1:X2,Y2@T1-T2" has 24 characters, so its
        // description starts two columns further right than the others.
        text += fmt::format("  {:<22} {}\n", left, o.help);
    }
    return text;
}

}  // namespace app
