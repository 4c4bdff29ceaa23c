/*
 * Checks a pool that draws values by integer weight and falls back to a default value. Its array
 * of elements may be absent, which is not the same as empty. Selection is tested with fixed rolls
 * and with draws from a seeded generator, and a LogCapture created before a call collects the
 * messages the pool writes. WithWeights builds the pools; the order of its list matters, because
 * selection adds up the weights from the front.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/util/ProbabilityPool.h"

using game::ProbabilityPool;
using Pool = ProbabilityPool<std::string>;

namespace {

constexpr const char* kNothingSelected =
    "WARNING: error in probability pool, none of the elements were selected.";

Pool WithWeights(std::vector<std::pair<std::string, int>> weights) {
    // Passing the count makes the constructor create the array, so the elements can be assigned in
    // place.
    Pool pool("default", static_cast<int>(weights.size()));
    for (std::size_t i = 0; i < weights.size(); ++i) (*pool.pool)[i] = {weights[i].first, weights[i].second};
    return pool;
}

std::vector<std::string> LogTexts(const engine::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) texts.push_back(line.text);
    return texts;
}

}  // namespace

TEST(ProbabilityPool, EachRollSelectsTheFirstElementWhoseRunningSumReachesIt) {
    // The running sums are 1, 1 and 4. Roll 1 takes A, rolls 2 to 4 take B, and the weight of 0
    // adds nothing, so A always reaches that sum first. No sum reaches 5, so that roll gives the
    // default and the warning.
    const Pool pool = WithWeights({{"A", 1}, {"never", 0}, {"B", 3}});
    engine::LogCapture log;
    EXPECT_EQ(pool.PickForRoll(1), "A");
    for (int roll : {2, 3, 4}) EXPECT_EQ(pool.PickForRoll(roll), "B") << roll;
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(pool.PickForRoll(5), "default");
    EXPECT_EQ(LogTexts(log), std::vector<std::string>{kNothingSelected});
}

TEST(ProbabilityPool, DrawsFollowTheWeightsAndNeverPickAWeightOfZero) {
    const Pool pool = WithWeights({{"A", 1}, {"never", 0}, {"B", 3}});
    // Seeding the shared generator makes the 4000 draws the same on each run.
    engine::Random::Global().Seed(5);
    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[pool.GetValueFromPool()];
    EXPECT_EQ(counts.count("never"), 0u);
    EXPECT_EQ(counts.count("default"), 0u);
    // A holds 1 of 4 weights, so 1000 draws are expected. The standard deviation is about 27,
    // which makes 120 a margin of more than four deviations.
    EXPECT_NEAR(counts["A"], 1000, 120);
    EXPECT_EQ(counts["A"] + counts["B"], 4000);
}

TEST(ProbabilityPool, WhenNothingCanBeDrawnItSaysSoOnceAndGivesTheDefault) {
    // The totals here leave no valid roll: 0, then -3 + 1 = -2, then INT_MAX + 1, which an int
    // cannot hold. The other three pools have no elements to choose from.
    const std::pair<const char*, Pool> cases[] = {
        {"all weights zero", WithWeights({{"A", 0}, {"B", 0}})},
        {"negative total", WithWeights({{"A", -3}, {"B", 1}})},
        {"total beyond an int roll", WithWeights({{"A", INT_MAX}, {"B", 1}})},
        {"empty array", Pool("default", 0)},
        {"negative count", Pool("default", -2)},
        {"absent array", Pool("default")},
    };
    for (const auto& [what, pool] : cases) {
        SCOPED_TRACE(what);
        // A new capture for each pool, so exactly one message per draw can be expected.
        engine::LogCapture log;
        EXPECT_EQ(pool.GetValueFromPool(), "default");
        EXPECT_EQ(LogTexts(log), std::vector<std::string>{kNothingSelected});
    }
}

TEST(ProbabilityPool, SetProbabilityChangesOnlyTheFirstEqualValue) {
    Pool pool = WithWeights({{"A", 1}, {"B", 2}, {"A", 3}});
    // Takes the first A from 1 to 7 and leaves the later A at 3. The value that is not in the pool
    // changes nothing and is not added.
    pool.SetProbabilityForValue("A", 7);
    pool.SetProbabilityForValue("missing", 9);
    std::vector<int> weights;
    for (const auto& element : *pool.pool) weights.push_back(element.probability);
    EXPECT_EQ(weights, (std::vector<int>{7, 2, 3}));

    Pool noArray("default");
    engine::LogCapture log;
    noArray.SetProbabilityForValue("A", 1);
    // Without an array the call writes one message and must not create the array.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(noArray.pool);
}

TEST(ProbabilityPool, ConstructorsMakeDefaultElementsOfWeightZero) {
    const ProbabilityPool<int> pool(-1, 3);
    ASSERT_TRUE(pool.pool);
    ASSERT_EQ(pool.pool->size(), 3u);
    for (const auto& element : *pool.pool) {
        // New elements hold the type's zero value, not the pool's default of -1.
        EXPECT_EQ(element.value, 0);
        EXPECT_EQ(element.probability, 0);
    }
    EXPECT_EQ(pool.defaultValue, -1);
    EXPECT_FALSE(ProbabilityPool<int>().pool);
}

TEST(ProbabilityPool, ShowPoolInfoWritesAHeaderAndOneLinePerElement) {
    engine::LogCapture log;
    // An empty string leaves nothing before the colon, but its element still gets a line.
    WithWeights({{"red", 1}, {"", 0}, {"blue", 3}}).ShowPoolInfo();
    EXPECT_EQ(LogTexts(log), (std::vector<std::string>{"<color=magenta>***</color> Pool info: 3 values.",
                                                       "red:1", ":0", "blue:3"}));

    log.Clear();
    int seven = 7;
    // Pointers are shown by the value they point to, and a null pointer as empty text, so it must
    // not be followed. Optionals behave the same way: 0.5 is shown, an unset one is blank.
    ProbabilityPool<int*> pointers(nullptr, 2);
    (*pointers.pool)[1] = {&seven, 4};
    pointers.ShowPoolInfo();
    ProbabilityPool<std::optional<float>> optionals(std::nullopt, 2);
    (*optionals.pool)[0] = {0.5f, 2};
    optionals.ShowPoolInfo();
    EXPECT_EQ(LogTexts(log),
              (std::vector<std::string>{"<color=magenta>***</color> Pool info: 2 values.", ":0", "7:4",
                                        "<color=magenta>***</color> Pool info: 2 values.", "0.5:2", ":0"}));

    log.Clear();
    // A pool without an array has no elements to list, so a single line is written.
    Pool("default").ShowPoolInfo();
    EXPECT_EQ(log.Lines().size(), 1u);
}
