/*
 * Checks the point collections, the two stacks and the pointer index through their public calls,
 * with small hand-worked cases and one long randomized comparison. Points are matched by their
 * coordinates, not by object, while reference counts show when a container has let an object go.
 * The tests that draw random numbers fix the generator's state first and then record the draws,
 * because the number and ranges of the draws are part of what the stacks promise, not just the
 * results.
 */
#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

#include "levellib/runtime/IntPointList.h"
#include "levellib/runtime/IntPointMap.h"
#include "levellib/runtime/IntPointStack.h"
#include "levellib/runtime/PointerIndex.h"
#include "levellib/runtime/StackEx.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;

// Turns points into plain pairs so that a failed comparison is about coordinates; comparing the
// references would compare object identity.
std::vector<std::pair<int32_t, int32_t>> coords(const std::vector<Ref<Point>>& points) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& p : points) out.emplace_back(p->x, p->y);
    return out;
}

// A rejected insert leaves the object already stored in place, so the first of two equal points is
// the one handed back. Order is by x and then y: (2, -1) comes before (2, 5), and both come after
// (1, 9).
TEST(IntPointSet, KeepsFirstObjectAndEnumeratesInPointOrder) {
    IntPointSet set;
    auto first = NewPoint(3, 4);
    EXPECT_TRUE(set.Insert(first));
    EXPECT_FALSE(set.Insert(NewPoint(3, 4)));
    EXPECT_EQ(set.Length(), 1);
    EXPECT_EQ(set.Points()[0], first);
    IntPointSet ordered;
    for (auto [x, y] : {std::pair{2, 5}, {1, 9}, {2, -1}, {-7, 100}}) ordered.Insert(NewPoint(x, y));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{-7, 100}, {1, 9}, {2, -1}, {2, 5}};
    EXPECT_EQ(coords(ordered.Points()), expected);
    EXPECT_TRUE(ordered.Contains(Point(2, -1)));
    EXPECT_FALSE(ordered.Contains(Point(-1, 2)));
}

// The second Set passes a different object with the same coordinates. It finds the existing entry,
// so it returns false and only the value changes from a to b. A missing key gives null.
TEST(IntPointMap2, SetReplacesValueAndKeepsKey) {
    IntPointMap2 map;
    auto key = NewPoint(1, 1);
    auto a = NewPoint(10, 10);
    auto b = NewPoint(20, 20);
    EXPECT_TRUE(map.Set(key, a));
    EXPECT_FALSE(map.Set(NewPoint(1, 1), b));
    EXPECT_EQ(map.Get(Point(1, 1)), b);
    EXPECT_EQ(map.Get(Point(2, 2)), nullptr);
    EXPECT_TRUE(map.Contains(Point(1, 1)));
}

// Both copies of (3, 4) go in one call although they are not adjacent, leaving (1, 1). Taking from
// the emptied list gives null.
TEST(IntPointList, RemovesEveryEqualPoint) {
    IntPointList list;
    list.Append(NewPoint(3, 4));
    list.Append(NewPoint(1, 1));
    list.Append(NewPoint(3, 4));
    list.RemoveEqual(Point(3, 4));
    ASSERT_EQ(list.Length(), 1);
    auto front = list.TakeFront();
    EXPECT_EQ(front->x, 1);
    EXPECT_EQ(list.TakeFront(), nullptr);
}

TEST(Stacks, GrowthPopAndRemoveAt) {
    IntPointStack stack;
    EXPECT_EQ(stack.Capacity(), 0);
    stack.Push(NewPoint(0, 0));
    EXPECT_EQ(stack.Capacity(), 10);
    // Nine more pushes fill the ten slots exactly, so the capacity must not move until the
    // eleventh push.
    for (int i = 1; i < 10; ++i) stack.Push(NewPoint(i, 0));
    EXPECT_EQ(stack.Capacity(), 10);
    stack.Push(NewPoint(10, 0));
    EXPECT_EQ(stack.Capacity(), 30);
    auto top = stack.Get(10);
    EXPECT_EQ(stack.Pop(), top);
    // The stack must clear the slot on Pop. A reference left behind there would keep the point
    // alive and make this count 2.
    EXPECT_EQ(top.use_count(), 1) << "the freed slot holds no reference";

    IntPointStack abc;
    auto a = NewPoint(1, 0), b = NewPoint(2, 0), c = NewPoint(3, 0);
    abc.PushArray({a, b, c});
    // Removal closes the gap and keeps the order, so b moves to slot 0 and c to slot 1, and the
    // vacated slot gives up its reference.
    abc.RemoveAt(0);
    ASSERT_EQ(abc.Length(), 2);
    EXPECT_EQ(abc.Get(0), b);
    EXPECT_EQ(abc.Get(1), c);
    EXPECT_EQ(a.use_count(), 1);
    // An index past the end is ignored; the length is still 2 below.
    abc.RemoveAt(5);
    IntPointStack empty;
    EXPECT_EQ(empty.Pop(), nullptr);
    EXPECT_EQ(abc.Length(), 2);
}

TEST(Stacks, PushArrayRangeAndPushAll) {
    StackEx<int32_t> s;
    // Starting at index 1, this takes 2 and 3. With the last argument left out, as in the later
    // call on {7, 8}, everything from the start index is taken, here just 8.
    s.PushArray({1, 2, 3, 4, 5}, 1, 2);
    StackEx<int32_t> t;
    t.Push(9);
    t.PushAll(s);
    EXPECT_EQ(std::vector<int32_t>(t.begin(), t.end()), (std::vector<int32_t>{9, 2, 3}));
    s.PushArray({7, 8}, 1);
    EXPECT_EQ(std::vector<int32_t>(s.begin(), s.end()), (std::vector<int32_t>{2, 3, 8}));
}

// Even a choice with one candidate or none steps the generator. Skipping the draw would shift the
// results of all draws after it.
TEST(Stacks, ChooseRandomMakesExactlyOneDraw) {
    RandomStateGuard guard(1234, -1);
    DrawRecorder recorder;
    StackEx2 one;
    auto only = NewPoint(5, 5);
    one.Push(only);
    EXPECT_EQ(one.ChooseRandom(true), only);
    StackEx<int32_t> empty;
    // The range is 0 to length - 1, so an empty stack draws from {0, -1} and answers the element
    // type's zero value.
    EXPECT_EQ(empty.ChooseRandom(false), 0);
    EXPECT_EQ(recorder.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, -1}}));
    EXPECT_EQ(recorder.draws()[1].kind, DrawObserver::Kind::Saving);
}

// The ranges grow from {0, 1} to {0, n - 1}, one draw for each slot after the first, so a single
// element costs nothing and 25 elements cost 24 draws.
TEST(Stacks, ShuffleCostsNMinusOneDraws) {
    RandomStateGuard guard(1234, -1);
    DrawRecorder recorder;
    StackEx<int32_t> one;
    one.Push(1);
    one.Shuffle(true);
    EXPECT_TRUE(recorder.draws().empty());
    StackEx<int32_t> three;
    three.PushArray({10, 20, 30});
    three.Shuffle(true);
    EXPECT_EQ(recorder.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}}));
    // Seed 1234 draws 1 (no swap) and then 0 (slots 2 and 0 change places).
    EXPECT_EQ(std::vector<int32_t>(three.begin(), three.end()), (std::vector<int32_t>{30, 20, 10}));
    recorder.clear();
    StackEx<int32_t> many;
    for (int i = 0; i < 25; ++i) many.Push(i);
    many.Shuffle(false);
    EXPECT_EQ(recorder.draws().size(), 24u);
}

// Random inserts, erases and look-ups over a few keys (long probe runs that wrap around the
// table) and over many (growth), against the standard map.
TEST(PointerIndex, AgreesWithAStandardMapUnderInsertEraseAndClear) {
    // Sized once and never grown, so the element addresses used as keys stay valid throughout.
    std::vector<int32_t> objects(3000);
    uint32_t state = 12345;
    // A local generator keeps the operation sequence repeatable and independent of the library's
    // random state. The low byte is dropped because the low bits of such a generator repeat after
    // short cycles.
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (const uint32_t keys : {40u, 3000u}) {
        PointerIndex<int32_t> index;
        std::unordered_map<const int32_t*, uint32_t> expected;
        for (uint32_t op = 0; op < 60000; ++op) {
            const int32_t* key = &objects[next(keys)];
            switch (next(4)) {
                case 0:
                case 1:
                    // Inserting a present key must return false and keep the old value, as emplace
                    // does. Each op number is a distinct value, so an overwrite would show in a
                    // later look-up.
                    ASSERT_EQ(index.Insert(key, op), expected.emplace(key, op).second);
                    break;
                case 2:
                    index.Erase(key);
                    expected.erase(key);
                    break;
                default: {
                    const uint32_t* found = index.Find(key);
                    const auto it = expected.find(key);
                    ASSERT_EQ(found != nullptr, it != expected.end());
                    if (found) {
                        ASSERT_EQ(*found, it->second);
                    }
                }
            }
            ASSERT_EQ(index.Size(), expected.size());
            // Clearing halfway makes the second half run on a table that has already been used and
            // emptied.
            if (op == 30000) {
                index.Clear();
                expected.clear();
            }
        }
        // The sizes already agree, so finding each expected key also rules out extra ones.
        for (const auto& [key, value] : expected) EXPECT_TRUE(index.Contains(key));
    }
}

}  // namespace
}  // namespace ossar
