/*
 * Checks the two random draws that Bouncer::New makes, one for its starting counter and one for
 * its direction, and their effect on the shared random seed. A guard sets the seed for each case
 * and a recorder notes the range, kind and result of the draws.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "levellib/game/Bouncer.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using Kind = DrawObserver::Kind;

// Seeds are compared as unsigned because a value such as 3219257635 does not fit in a signed
// 32-bit integer.
uint32_t seedNow() { return static_cast<uint32_t>(randomState().randomSeed); }

TEST(Bouncer, NewThenTwoDrawsCostsTwoSteps) {
    RandomStateGuard guard(1234, -1);
    DrawRecorder recorder;
    Bouncer bouncer;
    bouncer.New(-2.5f, 0.0f, 1.5f, 40);
    EXPECT_EQ(bouncer.counter, 17);
    EXPECT_TRUE(bouncer.direction);
    EXPECT_EQ(bouncer.currentValue, -2.5f);
    EXPECT_EQ(seedNow(), 889114580u);
    // A saving draw leaves its starting seed for the next consuming draw, which therefore ends on
    // the same seed again. Only the draw after that moves on.
    EXPECT_EQ(RandomIntInRange(0, 9), 2);
    EXPECT_EQ(seedNow(), 889114580u) << "repeats the direction draw";
    EXPECT_EQ(RandomIntInRange(0, 9), 7);
    EXPECT_EQ(seedNow(), 3219257635u);
    const std::vector<test::Draw> expected = {{Kind::Saving, -40, 39, 17},
                                              {Kind::Saving, 0, 1, 0},
                                              {Kind::Consuming, 0, 9, 2},
                                              {Kind::Consuming, 0, 9, 7}};
    EXPECT_EQ(recorder.draws(), expected);
}

TEST(Bouncer, PhaseRangeWrapsForExtremePeriods) {
    const std::tuple<int32_t, int32_t, int32_t> table[] = {
        {0, 0, -1}, {1, -1, 0}, {INT32_MAX, -INT32_MAX, INT32_MAX - 1}, {INT32_MIN, INT32_MIN, INT32_MAX}};
    for (auto [period, lo, hi] : table) {
        RandomStateGuard guard(1234, -1);
        DrawRecorder recorder;
        Bouncer bouncer;
        bouncer.New(0.0f, 0.0f, 0.0f, period);
        ASSERT_EQ(recorder.ranges().size(), 2u);
        EXPECT_EQ(recorder.ranges()[0], std::make_pair(lo, hi)) << period;
        EXPECT_EQ(bouncer.counter, recorder.draws()[0].result);
    }
}

}  // namespace
}  // namespace ossar
