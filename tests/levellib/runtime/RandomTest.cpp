/*
 * Pins the random generator to exact numbers, so that a given seed keeps producing the same
 * sequence. An integer draw steps a 32-bit linear congruential state, takes the top 24 bits and
 * scales them to the range. When a saved seed is pending, a consuming draw starts from it and
 * clears it; -1 means that none is pending. The tests set both seeds through the guard before
 * drawing, and the later ones compare two routes to the same draws, including the state that an
 * observer sees during them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using Kind = DrawObserver::Kind;

// The state is stored signed, so 3067928073 is held as -1227039223; the cast lets the tests state
// seeds as unsigned values.
uint32_t seedNow() { return static_cast<uint32_t>(randomState().randomSeed); }

// The state whose successor is `next` (the multiplier is odd, so it has an inverse mod 2^32).
uint32_t predecessor(uint32_t next) {
    // Newton's iteration for an inverse modulo a power of two. An odd number is its own inverse in
    // the low 3 bits, and each pass doubles the correct bits: 6, 12, 24, 48. Four passes therefore
    // cover 32 bits, and the fifth changes nothing.
    uint32_t inv = 1664525u;
    for (int i = 0; i < 5; ++i) inv *= 2u - 1664525u * inv;
    return (next - 1013904223u) * inv;
}

TEST(Random, JumpEqualsTheStepsItSkips) {
    const uint64_t stepCounts[] = {0, 1, 2, 3, 7, 8, 63, 64, 65, 1000, 65537, 1234567};
    for (uint32_t start : {0u, 1234u, 0xFFFFFFFFu, 0x80000000u}) {
        uint32_t stepped = start;
        uint64_t made = 0;
        for (uint64_t steps : stepCounts) {
            // The step counts are in ascending order, so the stepped state carries on from the
            // previous count instead of starting over.
            for (; made < steps; ++made) stepped = lcgNext(stepped);
            EXPECT_EQ(lcgJump(start, steps), stepped) << start << " + " << steps;
        }
    }
    // The generator's period is 2^32: a jump by it returns to the start.
    EXPECT_EQ(lcgJump(99u, uint64_t{1} << 32), 99u);
    // Fails to compile unless both functions can be evaluated at compile time.
    static_assert(lcgJump(1234u, 1) == lcgNext(1234u));
}

// The first step from 1234 gives 3067928073. Its top 24 bits are 11984094, and 11984094 * 10 /
// 2^24 is 7.14, hence 7. The next state gives 3473103 and 2.07, hence 2.
TEST(Random, WorkedSequenceFromSeed1234) {
    RandomStateGuard guard(1234, -1);
    const std::tuple<int32_t, uint32_t> expected[] = {{7, 3067928073u}, {2, 889114580u}, {7, 3219257635u}};
    for (auto [value, seed] : expected) {
        EXPECT_EQ(RandomIntInRange(0, 9), value);
        EXPECT_EQ(seedNow(), seed);
    }
}

// The upper half of the draws answers false: 11984094 is above 2^23 and gives false, 3473103 is
// below it and gives true.
TEST(Random, BoolSequenceFromSeed1234) {
    RandomStateGuard guard(1234, -1);
    const bool expected[] = {false, true, false, true, false};
    for (bool b : expected) EXPECT_EQ(RandomBool(), b);
}

// A saved seed of 0 counts as pending. The draw ignores 1234 and steps from 0, which leaves just
// the increment, 1013904223, as the new state.
TEST(Random, StartUpStateConsumesTheSavedZero) {
    RandomStateGuard guard(1234, 0);
    EXPECT_EQ(RandomIntInRange(0, 9), 2);
    EXPECT_EQ(seedNow(), 1013904223u);
    EXPECT_EQ(randomState().savedRandomSeed, -1);
}

TEST(Random, ReversedAndDegenerateRanges) {
    {
        RandomStateGuard guard(1234, -1);
        // The width is 2 + 1 - 5 = -2, so a nonzero draw lands below 5 and is clamped to the lower
        // bound, 5.
        EXPECT_EQ(RandomIntInRange(5, 2), 5);
        EXPECT_EQ(seedNow(), 3067928073u);
        EXPECT_EQ(RandomIntInRange(3, 3), 3);
        EXPECT_NE(seedNow(), 3067928073u) << "a one-value range still steps";
    }
    // States 0 and 255 are the two ends of the values whose top 24 bits are 0. The offset is then
    // 0, the result 5 is not below the first bound but is at or above the second, and the upper
    // clamp gives 2.
    for (uint32_t next : {0u, 255u}) {  // the next 24-bit draw is 0
        RandomStateGuard guard(static_cast<int32_t>(predecessor(next)), -1);
        EXPECT_EQ(RandomIntInRange(5, 2), 2);
    }
    // With {0, -1} the width is 0, so whatever the seed the result starts as 0 and the upper clamp
    // turns it into -1.
    for (int32_t seed : {0, 1234, -1, 77777}) {
        RandomStateGuard guard(seed, -1);
        EXPECT_EQ(RandomIntInRange(0, -1), -1);
    }
}

TEST(Random, ExtremeBoundsStayInRange) {
    RandomStateGuard guard(99, -1);
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32, which needs 64-bit arithmetic. Any int32_t is in range, so there
        // is no value to check.
        int32_t r = RandomIntInRange(INT32_MIN, INT32_MAX);
        (void)r;
        int32_t s = RandomIntInRange(-1000, 1000);
        EXPECT_GE(s, -1000);
        EXPECT_LE(s, 1000);
    }
}

// The saving draw remembers 1234 before stepping. The first consuming draw starts again from 1234
// and repeats both the 71 and the state; with nothing pending any more, the second one moves on to
// 20.
TEST(Random, SavedThenConsumingDrawsRepeat) {
    RandomStateGuard guard(1234, -1);
    EXPECT_EQ(RandomIntInRangeSaved(0, 99, false), 71);
    EXPECT_EQ(seedNow(), 3067928073u);
    EXPECT_EQ(RandomIntInRangeSaved(0, 99, true), 71);
    EXPECT_EQ(seedNow(), 3067928073u);
    EXPECT_EQ(RandomIntInRangeSaved(0, 99, true), 20);
    EXPECT_EQ(seedNow(), 889114580u);
}

// Fraction draws step the current seed but neither use nor clear the saved one, so 1234 survives
// three of them.
TEST(Random, FractionDrawsKeepThePendingSavedSeed) {
    RandomStateGuard guard(1234, -1);
    RandomIntInRangeSaved(0, 9, false);
    const uint32_t afterSaving = seedNow();
    RandomFraction();
    RandomFloat(2.0f);
    RandomFloatInRange(1.0f, 3.0f);
    EXPECT_EQ(randomState().savedRandomSeed, 1234);
    RandomIntInRange(0, 9);
    EXPECT_EQ(seedNow(), afterSaving) << "the consuming draw restarts from the saved seed";
}

TEST(Random, FractionValues) {
    RandomStateGuard guard(1234, -1);
    EXPECT_FLOAT_EQ(RandomFraction(), 11984094.0f / 16777216.0f);
    // Scaling by 2^24 gives back the raw 24-bit draw, which a float holds exactly.
    EXPECT_FLOAT_EQ(RandomFloat(16777216.0f), 3473103.0f);
    EXPECT_FLOAT_EQ(RandomFloatInRange(0.0f, 16777216.0f), 12575225.0f);
}

// If the pending 0 survived seeding, the draw would start from it and give 2 instead of 7.
TEST(Random, SeedRandomDiscardsThePendingSeed) {
    RandomStateGuard guard(1234, 0);
    EXPECT_EQ(SeedRandom(1234), 1234);
    EXPECT_EQ(randomState().savedRandomSeed, -1);
    EXPECT_EQ(RandomIntInRange(0, 9), 7);
}

TEST(Random, RecorderLogsSavedVariants) {
    RandomStateGuard guard(1234, -1);
    DrawRecorder recorder;
    RandomIntSaved(99, false);
    RandomBoolSaved(true);
    // A fraction draw is logged as Fraction even through the saved variant with true.
    RandomFloatInRangeSaved(0.0f, 1.0f, true);
    ASSERT_EQ(recorder.draws().size(), 3u);
    EXPECT_EQ(recorder.draws()[0], (test::Draw{Kind::Saving, 0, 99, 71}));
    EXPECT_EQ(recorder.draws()[1].kind, Kind::Consuming);
    EXPECT_EQ(recorder.draws()[2].kind, Kind::Fraction);
}

// Logs each draw with the state the observer sees then.
class StateLog final : public DrawObserver {
public:
    // The generator keeps a raw pointer to this object, so it must not be copied or moved, and the
    // destructor takes the pointer back before it dangles.
    StateLog() { randomState().observer = this; }
    ~StateLog() override { randomState().observer = nullptr; }
    StateLog(const StateLog&) = delete;
    StateLog& operator=(const StateLog&) = delete;
    void onDraw(Kind kind, int32_t lo, int32_t hi, int32_t result) override {
        // Recording both seeds during the callback catches a run that gives the right results but
        // has not yet written its state when the observer looks.
        log.emplace_back(static_cast<int32_t>(kind), lo, hi, result, randomState().randomSeed,
                         randomState().savedRandomSeed);
    }
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>> log;
};

using StateLogEntries = decltype(StateLog::log);

// The results of count draws over a cycle of ranges, what an observer saw and the state after.
std::tuple<std::vector<int32_t>, StateLogEntries, int32_t, int32_t> drawsFrom(int32_t seed, int32_t saved,
                                                                              int32_t count, bool observed,
                                                                              bool inRun) {
    const std::pair<int32_t, int32_t> ranges[] = {{0, 0},  {0, 1}, {0, 57},
                                                  {-9, 3}, {5, 2}, {INT32_MIN, INT32_MAX}};
    RandomStateGuard guard(seed, saved);
    // Built in place after the guard, so the observer is detached before the guard ends.
    std::optional<StateLog> log;
    if (observed) log.emplace();
    std::vector<int32_t> results;
    {
        // The inner block ends the run before the state is read for the return value, so the
        // comparison covers what the run leaves behind.
        std::optional<DrawRun> run;
        if (inRun) run.emplace();
        for (int32_t i = 0; i < count; ++i) {
            // The six ranges cycle against the three-step unread pattern, so the skipped draws use
            // {0, 0} and {-9, 3}, and the other four ranges have their values compared.
            const auto& [lo, hi] = ranges[static_cast<size_t>(i) % std::size(ranges)];
            // Every third draw's value, the first one's included, goes unread: the run steps over it.
            const bool unread = i % 3 == 0;
            if (!inRun) {
                const int32_t value = RandomIntInRange(lo, hi);
                if (!unread) results.push_back(value);
            } else if (unread) {
                run->Skip(lo, hi);
            } else {
                results.push_back(run->IntInRange(lo, hi));
            }
        }
    }
    return {results, log ? log->log : StateLogEntries{}, randomState().randomSeed,
            randomState().savedRandomSeed};
}

// The starts cover no pending seed, a pending one and a pending 0. A count of 0 checks that an
// empty run leaves the state alone, and a count of 1 makes only a skipped draw.
TEST(Random, DrawRunMakesAndStepsOverTheDrawsOfRandomIntInRange) {
    const std::pair<int32_t, int32_t> starts[] = {{1234, -1}, {1234, 99}, {0, 0}, {-1, -1}, {-7, INT32_MIN}};
    for (const bool observed : {false, true})
        for (const auto& [seed, saved] : starts)
            for (const int32_t count : {0, 1, 2, 25})
                EXPECT_EQ(drawsFrom(seed, saved, count, observed, true),
                          drawsFrom(seed, saved, count, observed, false))
                    << seed << "/" << saved << " x" << count << (observed ? " observed" : "");
}

// The single-precision pass and the clamps as written out in full: what every draw must give.
int32_t rangeThroughSinglePrecision(uint32_t v, int32_t lo, int32_t hi) {
    const int64_t width = static_cast<int64_t>(hi) + 1 - lo;
    int64_t r = lo + ((static_cast<int64_t>(v) * width) >> 24);
    // Floats hold each integer only up to 2^24. For draw 2^23 in {2^24, 2^24 + 2} the sum is 2^24
    // + 1, which rounds to 2^24, so the rounding changes the answer.
    r = static_cast<int64_t>(static_cast<float>(r));
    if (r < lo) return lo;
    // The order of the clamps matters for reversed ranges, where a value can be both below lo and
    // at or above hi; the lower clamp must win.
    if (r >= hi) return hi;
    return static_cast<int32_t>(r);
}

TEST(Random, RangesWithinTheExactBoundGiveWhatSinglePrecisionGives) {
    constexpr int32_t k24 = 1 << 24;
    // The bounds sit on, just inside and just outside plus and minus 2^24, where the rounding
    // begins to matter, along with reversed, empty and full-width ranges.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 1},
                                                  {0, 100},
                                                  {-5, 5},
                                                  {3, 3},
                                                  {5, 2},
                                                  {0, -1},
                                                  {-k24, k24},
                                                  {-k24 - 1, 0},
                                                  {0, k24 + 1},
                                                  {k24 - 3, k24 + 5},
                                                  {-k24 - 5, -k24 + 3},
                                                  {k24, k24 + 2},
                                                  {INT32_MIN, INT32_MAX},
                                                  {-1000, INT32_MAX},
                                                  {INT32_MIN, 7}};
    // The smallest, middle and largest 24-bit draws come first, since truncation and clamping
    // change there; the mask below keeps the scattered ones within 24 bits.
    std::vector<uint32_t> draws = {0u, 1u, 2u, 1u << 23, (1u << 24) - 2, (1u << 24) - 1};
    for (uint32_t v = 12345u; draws.size() < 600; v = (v * 2654435761u + 97u) & 0xFFFFFFu) draws.push_back(v);
    for (const auto& [lo, hi] : ranges)
        for (uint32_t v : draws)
            ASSERT_EQ(rangeFromDraw(v, lo, hi), rangeThroughSinglePrecision(v, lo, hi))
                << "draw " << v << " in [" << lo << ", " << hi << "]";
}

}  // namespace
}  // namespace ossar
