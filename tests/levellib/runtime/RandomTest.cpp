#include <gtest/gtest.h>

#include <tuple>

#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using Kind = DrawObserver::Kind;

uint32_t seedNow() { return static_cast<uint32_t>(randomState().randomSeed); }

// The state whose successor is `next` (the multiplier is odd, so it has an inverse mod 2^32).
uint32_t predecessor(uint32_t next) {
    uint32_t inv = 1664525u;
    for (int i = 0; i < 5; ++i) inv *= 2u - 1664525u * inv;
    return (next - 1013904223u) * inv;
}

TEST(Random, WorkedSequenceFromSeed1234) {
    RandomStateGuard guard(1234, -1);
    const std::tuple<int32_t, uint32_t> expected[] = {{7, 3067928073u}, {2, 889114580u}, {7, 3219257635u}};
    for (auto [value, seed] : expected) {
        EXPECT_EQ(RandomIntInRange(0, 9), value);
        EXPECT_EQ(seedNow(), seed);
    }
}

TEST(Random, BoolSequenceFromSeed1234) {
    RandomStateGuard guard(1234, -1);
    const bool expected[] = {false, true, false, true, false};
    for (bool b : expected) EXPECT_EQ(RandomBool(), b);
}

TEST(Random, StartUpStateConsumesTheSavedZero) {
    RandomStateGuard guard(1234, 0);
    EXPECT_EQ(RandomIntInRange(0, 9), 2);
    EXPECT_EQ(seedNow(), 1013904223u);
    EXPECT_EQ(randomState().savedRandomSeed, -1);
}

TEST(Random, ReversedAndDegenerateRanges) {
    {
        RandomStateGuard guard(1234, -1);
        EXPECT_EQ(RandomIntInRange(5, 2), 5);
        EXPECT_EQ(seedNow(), 3067928073u);
        EXPECT_EQ(RandomIntInRange(3, 3), 3);
        EXPECT_NE(seedNow(), 3067928073u) << "a one-value range still steps";
    }
    for (uint32_t next : {0u, 255u}) {  // the next 24-bit draw is 0
        RandomStateGuard guard(static_cast<int32_t>(predecessor(next)), -1);
        EXPECT_EQ(RandomIntInRange(5, 2), 2);
    }
    for (int32_t seed : {0, 1234, -1, 77777}) {
        RandomStateGuard guard(seed, -1);
        EXPECT_EQ(RandomIntInRange(0, -1), -1);
    }
}

TEST(Random, ExtremeBoundsStayInRange) {
    RandomStateGuard guard(99, -1);
    for (int i = 0; i < 100; ++i) {
        int32_t r = RandomIntInRange(INT32_MIN, INT32_MAX);
        (void)r;
        int32_t s = RandomIntInRange(-1000, 1000);
        EXPECT_GE(s, -1000);
        EXPECT_LE(s, 1000);
    }
}

TEST(Random, SavedThenConsumingDrawsRepeat) {
    RandomStateGuard guard(1234, -1);
    EXPECT_EQ(RandomIntInRangeSaved(0, 99, false), 71);
    EXPECT_EQ(seedNow(), 3067928073u);
    EXPECT_EQ(RandomIntInRangeSaved(0, 99, true), 71);
    EXPECT_EQ(seedNow(), 3067928073u);
    EXPECT_EQ(RandomIntInRangeSaved(0, 99, true), 20);
    EXPECT_EQ(seedNow(), 889114580u);
}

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
    EXPECT_FLOAT_EQ(RandomFloat(16777216.0f), 3473103.0f);
    EXPECT_FLOAT_EQ(RandomFloatInRange(0.0f, 16777216.0f), 12575225.0f);
}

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
    RandomFloatInRangeSaved(0.0f, 1.0f, true);
    ASSERT_EQ(recorder.draws().size(), 3u);
    EXPECT_EQ(recorder.draws()[0], (test::Draw{Kind::Saving, 0, 99, 71}));
    EXPECT_EQ(recorder.draws()[1].kind, Kind::Consuming);
    EXPECT_EQ(recorder.draws()[2].kind, Kind::Fraction);
}

}  // namespace
}  // namespace ossar
