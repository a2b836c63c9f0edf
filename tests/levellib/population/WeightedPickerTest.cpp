/*
 * Pins how a weighted pick turns one random draw into an index. A picker holds weights and on/off
 * flags in two parallel stacks; a pick draws once from 0 to the enabled total minus one and finds
 * the entry whose share holds the result. The tests read the draw through a DrawRecorder and also
 * cover inputs that must assert and the growth of the flag stack.
 */
#include <gtest/gtest.h>

#include "levellib/population/WeightedPicker.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using Kind = DrawObserver::Kind;

WeightedPicker pickerOf(std::initializer_list<std::pair<int32_t, bool>> entries) {
    WeightedPicker picker;
    for (auto [weight, on] : entries) picker.Add(weight, on);
    return picker;
}

struct PickCase {
    const char* name;
    WeightedPicker picker;
    int32_t hi;                        // the one draw is (0, hi)
    std::vector<int32_t> indexByDraw;  // the index each r = 0..hi gives
};

// Over many seeds, every pick makes exactly one draw over the enabled total, and the index is
// the one the running sum of enabled weights gives for the drawn r.
TEST(WeightedPickerTest, IndexFollowsTheRunningSumOfEnabledWeights) {
    // Indices count disabled entries too. In the last case 2 + 1 = 3 gives draws of 0 to 2: 0 and
    // 1 fall in the first weight, and 2 skips the disabled 7 and gives index 2.
    const PickCase cases[] = {
        {"equal weights", pickerOf({{1, true}, {1, true}, {1, true}}), 2, {0, 1, 2}},
        {"first disabled", pickerOf({{5, false}, {10, true}}), 9, std::vector<int32_t>(10, 1)},
        {"zero weight never chosen", pickerOf({{0, true}, {3, true}}), 2, {1, 1, 1}},
        {"disabled in the middle", pickerOf({{2, true}, {7, false}, {1, true}}), 2, {0, 0, 2}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> seen(c.indexByDraw.size(), false);
        for (int32_t seed = 1; seed <= 200; ++seed) {
            // Multiplied as uint32_t because that wraps, while overflow in int32_t would be
            // undefined.
            RandomStateGuard state(static_cast<int32_t>(static_cast<uint32_t>(seed) * 0x9E3779B9u), -1);
            DrawRecorder draws;
            const int32_t index = c.picker.Pick(true);
            ASSERT_EQ(draws.draws().size(), 1u);
            const test::Draw& d = draws.draws()[0];
            EXPECT_EQ(d.kind, Kind::Consuming);
            EXPECT_EQ(std::make_pair(d.lo, d.hi), std::make_pair(0, c.hi));
            EXPECT_EQ(index, c.indexByDraw.at(static_cast<size_t>(d.result)));
            seen[static_cast<size_t>(d.result)] = true;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << "some r never came up";
    }
}

TEST(WeightedPickerTest, ReplaySavedFalseSavesTheSeed) {
    RandomStateGuard state(77, -1);
    DrawRecorder draws;
    // Pick(true) above is recorded as Consuming; passing false must change the kind of the draw.
    pickerOf({{1, true}, {1, true}}).Pick(false);
    ASSERT_EQ(draws.draws().size(), 1u);
    EXPECT_EQ(draws.draws()[0].kind, Kind::Saving);
}

TEST(WeightedPickerTest, FailedChecksAssertBeforeAnyDraw) {
    WeightedPicker uneven = pickerOf({{1, true}});
    // Pushes a weight past Add, leaving two weights and one flag.
    uneven.weights.Push(4);
    const std::pair<const char*, WeightedPicker> cases[] = {
        {"empty", WeightedPicker()},
        {"all disabled", pickerOf({{3, false}, {4, false}})},
        {"only zero weights", pickerOf({{0, true}, {0, true}})},
        {"unequal lengths", uneven},
    };
    for (const auto& [name, picker] : cases) {
        SCOPED_TRACE(name);
        DrawRecorder draws;
        try {
            picker.Pick(true);
            ADD_FAILURE() << "no assertion";
        } catch (const GameError& e) {
            EXPECT_EQ(e.text(), u"Assertion failed!");
        }
        EXPECT_TRUE(draws.draws().empty());
    }
}

TEST(WeightedPickerTest, PushTrueGrowsLikeEveryGameStack) {
    BoolStack flags;
    EXPECT_EQ(flags.Capacity(), 0);
    EXPECT_EQ(flags.PushTrue(), 1);
    EXPECT_EQ(flags.Capacity(), 10);
    // Nine pushes fill slots 1 to 9, so the next one is the eleventh and takes the capacity from
    // 10 to 30.
    for (int32_t i = 1; i < 10; ++i) flags.Push(false);
    EXPECT_EQ(flags.PushTrue(), 11);
    EXPECT_EQ(flags.Capacity(), 30);
    EXPECT_TRUE(flags.Get(0));
    EXPECT_FALSE(flags.Get(5));
    EXPECT_TRUE(flags.Get(10));
}

// Flags overwritten between picks change the total of the next draw.
TEST(WeightedPickerTest, FlagsSetBetweenPicksChangeTheTotal) {
    WeightedPicker picker = pickerOf({{4, true}, {6, true}});
    DrawRecorder draws;
    picker.Pick(true);
    // The total falls from 4 + 6 = 10 to 4, so the range goes from (0, 9) to (0, 3), and any
    // result in it lies in the first weight.
    picker.enabled.Set(1, false);
    EXPECT_EQ(picker.Pick(true), 0);
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 9}, {0, 3}}));
}

}  // namespace
}  // namespace ossar
