/*
 * Checks that CellBox turns coordinates into row-major indexes, gives -1 outside, and holds no
 * cells when empty or over its cell limit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "levellib/map/CellBox.h"

namespace ossar {
namespace {

// Each cell of a box and the two rings around it, at the ends of the 32-bit range too.
TEST(CellBoxTest, IndexIsTheRowMajorPlaceInsideAndMinusOneOutside) {
    struct Case {
        int32_t left, top, right, bottom;
    };
    for (const Case c :
         {Case{-2, 3, 1, 5}, Case{0, 0, 0, 0}, Case{INT32_MAX - 2, INT32_MIN, INT32_MAX, INT32_MIN + 1},
          Case{INT32_MIN, INT32_MAX - 3, INT32_MIN + 4, INT32_MAX}}) {
        const CellBox box(c.left, c.top, c.right, c.bottom, 100);
        const int64_t width = int64_t{c.right} - c.left + 1;
        EXPECT_EQ(box.CellCount(), width * (int64_t{c.bottom} - c.top + 1));
        // The 64-bit counters let the walk go two cells past the ends of the 32-bit range without
        // overflow.
        for (int64_t y = int64_t{c.top} - 2; y <= int64_t{c.bottom} + 2; ++y)
            for (int64_t x = int64_t{c.left} - 2; x <= int64_t{c.right} + 2; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                // In the first box, 4 cells wide from (-2, 3), cell (0, 4) has index (4 - 3) * 4 +
                // 2 = 6.
                EXPECT_EQ(box.IndexOf(x, y), inside ? (y - c.top) * width + (x - c.left) : -1)
                    << x << ", " << y;
            }
    }
}

TEST(CellBoxTest, ABoxOverItsLimitOrEmptyHoldsNoCell) {
    // The first box has 100 cells against a limit of 99; the next two end before they start.
    for (const CellBox& box :
         {CellBox(0, 0, 9, 9, 99), CellBox(0, 0, -1, 5, 100), CellBox(3, 3, 3, 2, 100), CellBox()}) {
        EXPECT_EQ(box.CellCount(), 0);
        for (const int32_t at : {-1, 0, 3}) EXPECT_EQ(box.IndexOf(at, at), -1);
    }
}

}  // namespace
}  // namespace ossar
