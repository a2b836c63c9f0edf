/*
 * Pins the exact number sequences of two generators. The RNG objects hold a multiplicative state
 * modulo 2147483647, checked through seeding, stepping and splitting. The global random state is
 * checked for how a replay draw hands its starting seed to the next draw.
 */
#include <gtest/gtest.h>

#include <random>

#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

// Each expected state is positive, since a state of zero would stay zero under multiplication. For
// example, -5 + 2147483646 = 2147483641.
TEST(RNG, NewFoldsSeeds) {
    const std::pair<int32_t, int32_t> table[] = {
        {0, 2147483646},          {2147483647, 1},          {-5, 2147483641},         {1, 1},
        {2147483646, 2147483646}, {-2147483646, 147483646}, {-2147483647, 147483645}, {INT32_MIN, 147483644},
    };
    for (auto [seed, state] : table) EXPECT_EQ(RNG::New(seed)->m_seed, state) << seed;
}

TEST(RNG, NextStepsAndNeverYieldsZero) {
    auto rng = RNG::New(1);
    rng->Next();
    EXPECT_EQ(rng->m_seed, 48271);
    // The largest state is -1 modulo 2147483647, so its successor is the modulus minus the
    // multiplier.
    rng->m_seed = 2147483646;
    rng->Next();
    EXPECT_EQ(rng->m_seed, 2147483647 - 48271);
    // 44488 * 48271 = 2147480248 is the last product below the modulus; larger states need
    // reduction.
    for (int32_t s : {1, 44488, 44487, 1073741823, 2147483646, 123456789}) {
        int64_t expected = (static_cast<int64_t>(s) * 48271) % 2147483647;
        EXPECT_EQ(RNG::nextState(s), expected) << s;
    }
}

TEST(RNG, TenThousandthValueMatchesMinstd) {
    auto rng = RNG::New(1);
    std::minstd_rand reference(1);
    for (int i = 0; i < 10000; ++i) {
        rng->Next();
        ASSERT_EQ(static_cast<uint32_t>(rng->m_seed), reference()) << i;
    }
    EXPECT_EQ(rng->m_seed, 399268537);
}

TEST(RNG, SplitStepsParentAndDerivesChild) {
    auto parent = RNG::New(1);
    auto child = parent->Split();
    EXPECT_EQ(parent->m_seed, 48271);
    EXPECT_EQ(child->m_seed, 1073790094);
    for (int32_t state : {1, 22222, 1073741823, 2000000000, 2147483646}) {
        parent->m_seed = state;
        auto next = parent->Split();
        const int32_t t = RNG::nextState(state);
        EXPECT_EQ(parent->m_seed, t);
        // The child lies half the range from the parent's new state, moved up or down so that it
        // stays within 1 to 2147483646.
        EXPECT_EQ(next->m_seed, t <= 1073741823 ? t + 1073741823 : t - 1073741823);
        EXPECT_GE(next->m_seed, 1);
        EXPECT_LT(next->m_seed, 2147483647);
    }
}

TEST(RNG, ReplayDrawSavesTheSeedForTheNextDraw) {
    test::RandomStateGuard guard(1234, -1);
    // 1234 * 1664525 + 1013904223 = 3067928073, whose top 24 bits are 11984094, about 0.714 of
    // 2^24: 7 in 0 to 9, and 71 in 0 to 99 below.
    EXPECT_EQ(RandomIntInRangeReplay(0, 9, -1), 7);
    const int32_t afterReplay = randomState().randomSeed;
    EXPECT_EQ(randomState().savedRandomSeed, 1234);
    EXPECT_EQ(RandomIntInRange(0, 99), 71) << "same raw value as the replay draw";
    EXPECT_EQ(randomState().randomSeed, afterReplay);
}

TEST(RNG, ReplayDrawOfOneValueStillSteps) {
    test::RandomStateGuard guard(1234, 55);
    EXPECT_EQ(RandomIntInRangeReplay(5, 5, 3), 5);
    // Compared unsigned because this state exceeds INT32_MAX. It follows from 1234, not from the
    // pending 55.
    EXPECT_EQ(static_cast<uint32_t>(randomState().randomSeed), 3067928073u);
    EXPECT_EQ(randomState().savedRandomSeed, 1234) << "replaces the pending saved seed";
}

}  // namespace
}  // namespace ossar
