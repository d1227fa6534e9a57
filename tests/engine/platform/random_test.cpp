/*
 * Tests two sources of random numbers: a seeded one that must repeat its values for the same seed,
 * and a scripted one that hands back what a test queued. The seeds are fixed, so even the checks
 * on spread give the same result on every run.
 */
#include "engine/core/Random.h"
#include "tests/support/fakes/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace veltrino::engine {
namespace {

// Takes the generator by reference and moves it on, so a second call continues the sequence
// instead of repeating it.
std::vector<double> draws(Random& random, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(random.unit());
    return out;
}

TEST(SeededRandom, TheSameSeedReplaysTheSameValues) {
    SeededRandom first(20140304);
    SeededRandom again(20140304);
    SeededRandom other(20140305);
    const auto values = draws(first, 1000);
    EXPECT_EQ(values, draws(again, 1000));
    EXPECT_NE(values, draws(other, 1000));
    for (const double v : values) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST(SeededRandom, SeedsForOtherGeneratorsReplayWithTheSeedAndLeaveTheDrawsAlone) {
    SeededRandom first(20140304);
    SeededRandom again(20140304);
    SeededRandom other(20140305);
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < 8; ++i) {
        seeds.push_back(first.nextSeed());
        EXPECT_EQ(again.nextSeed(), seeds.back());
        EXPECT_NE(other.nextSeed(), seeds.back());
    }
    // A generator that gave out no seeds is the baseline: the first one has given 8, yet its next
    // 100 draws must match this one's from the start.
    SeededRandom untouched(20140304);
    EXPECT_EQ(draws(first, 100), draws(untouched, 100)) << "taking seeds moved no draw";
}

TEST(SeededRandom, RangesHoldBothEndsEvenly) {
    SeededRandom random(7);
    std::map<int, int> seen;
    // 30000 draws over three values should give about 10000 each. The standard deviation is about
    // 82, so the margin of 600 is wide for an even spread but still catches a neglected end.
    for (int i = 0; i < 30000; ++i) ++seen[random.range(1, 3)];
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 3);
    for (const auto& [value, times] : seen) EXPECT_NEAR(times, 10000, 600) << value;

    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_THROW((void)random.range(3, 2), std::invalid_argument);
    // The whole int range: its count does not fit an int, and both halves come up.
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        const int v = random.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(ScriptedRandom, AnswersWhatTheTestAskedForThenRefuses) {
    support::ScriptedRandom random;
    // The first argument of thenRange is the answer and the other two are the range it belongs to.
    // Four answers are queued, so the fifth request throws.
    random.thenRange(1, 1, 3).thenRange(3, 1, 3).thenRange(0, 0, 15).thenUnit(0.25);
    EXPECT_EQ(random.range(1, 3), 1);
    EXPECT_EQ(random.range(1, 3), 3);
    EXPECT_EQ(random.range(0, 15), 0);
    EXPECT_DOUBLE_EQ(random.unit(), 0.25);
    EXPECT_THROW((void)random.unit(), std::logic_error);
    // Impossible answers are refused when queued: unit() stays below 1, and 4 lies outside 1..3.
    EXPECT_THROW(random.thenUnit(1.0), std::invalid_argument);
    EXPECT_THROW(random.thenRange(4, 1, 3), std::invalid_argument);
}

}  // namespace
}  // namespace veltrino::engine
