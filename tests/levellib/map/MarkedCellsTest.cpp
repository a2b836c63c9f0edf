#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "levellib/map/MarkedCells.h"

namespace ossar {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Marks the cells in turn, each against a plain set: the same "newly marked" answers, and
// afterwards the same answer for every cell marked and for every cell of a window around the origin.
void expectAsASet(const Cells& cells) {
    MarkedCells marks;
    std::set<std::pair<int32_t, int32_t>> expected;
    for (const auto& [x, y] : cells)
        ASSERT_EQ(marks.Mark(x, y), expected.emplace(x, y).second) << x << "," << y;
    for (const auto& [x, y] : cells) ASSERT_TRUE(marks.IsMarked(x, y)) << x << "," << y;
    for (int32_t x = -12; x <= 12; ++x)
        for (int32_t y = -12; y <= 12; ++y)
            ASSERT_EQ(marks.IsMarked(x, y), expected.count({x, y}) != 0) << x << "," << y;
}

TEST(MarkedCells, MarksAsASet) {
    struct Case {
        const char* name;
        Cells cells;
    };
    Cells block, column, spread;
    // Enough cells to grow the table several times, in the orders a walk makes them.
    for (int32_t x = -40; x <= 40; ++x)
        for (int32_t y = -40; y <= 40; ++y) block.emplace_back(x, y);
    for (int32_t y = -3000; y <= 3000; ++y) column.emplace_back(5, y), column.emplace_back(5, y);
    for (int32_t i = 0; i < 2000; ++i) spread.emplace_back(i * 7919 % 2003 - 1000, i * 104729 % 1999 - 999);
    const Case cases[] = {
        {"none", {}},
        {"repeats and neighbours",
         {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}, {-1, -1}, {1, 1}, {0, 0}}},
        // x and y swapped, and cells whose coordinates differ only in the high bits.
        {"swapped and far apart",
         {{3, -4},
          {-4, 3},
          {INT32_MIN, 0},
          {0, INT32_MIN},
          {INT32_MAX, INT32_MAX},
          {INT32_MIN, INT32_MAX},
          {-1, 0},
          {0, -1},
          {65536, 0},
          {0, 65536},
          {3, -4}}},
        {"a block", block},
        {"a long column", column},
        {"scattered", spread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectAsASet(c.cells);
    }
}

}  // namespace
}  // namespace ossar
