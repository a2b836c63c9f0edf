#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "levellib/map/CellBits.h"

namespace ossar {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

uint64_t spanOf(const std::set<std::pair<int32_t, int32_t>>& set, int32_t y, int32_t x0) {
    uint64_t bits = 0;
    for (const auto& [x, cy] : set)
        if (cy == y && int64_t{x} - x0 >= 0 && int64_t{x} - x0 < 64) bits |= uint64_t{1} << (x - x0);
    return bits;
}

bool anyInRowOf(const std::set<std::pair<int32_t, int32_t>>& set, int32_t y, int32_t x0, int32_t x1) {
    for (const auto& [x, cy] : set)
        if (cy == y && x >= x0 && x <= x1) return true;
    return false;
}

// Every span and run of up to 131 cells around the cells set, after each cell is added: the box
// grows left, right, up and down, and runs start and end on both sides of word edges.
TEST(CellBitsTest, SpansAndRowRunsAnswerAsTheListOfCells) {
    const Cells sets[] = {
        {{0, 0}},
        {{5, 5}, {-60, 5}, {70, 5}, {5, -40}, {5, 45}, {63, 6}, {64, 6}, {-1, 6}},
        {{-16000, 3}, {-15990, 3}, {-16000, -16000}},
        {{200, -3}, {100, -3}, {0, -3}, {-100, -3}, {-200, -3}},
    };
    for (const Cells& cells : sets) {
        CellBits bits;
        std::set<std::pair<int32_t, int32_t>> listed;
        for (const auto& [x, y] : cells) {
            bits.Set(x, y);
            listed.emplace(x, y);
            for (const auto& [cx, cy] : listed)
                for (int32_t row = cy - 1; row <= cy + 1; ++row)
                    for (int32_t x0 = cx - 75; x0 <= cx + 75; x0 += 3) {
                        ASSERT_EQ(bits.Span(row, x0), spanOf(listed, row, x0))
                            << "row " << row << " from " << x0;
                        for (const int32_t length : {0, 1, 2, 7, 64, 65, 130})
                            ASSERT_EQ(bits.AnyInRow(row, x0, x0 + length),
                                      anyInRowOf(listed, row, x0, x0 + length))
                                << "row " << row << " from " << x0 << " over " << length;
                    }
        }
    }
}

// Rows of masked spans over the box's edges and inside it, word-aligned or not, against the spans
// of the listed cells row by row: as the cells left the box, and once it is widened (or refused
// a widening) to hold every span asked.
TEST(CellBitsTest, MaskedSpansOfRowsAnswerAsTheListOfCells) {
    const std::vector<uint64_t> masks[] = {
        {1},
        {0x7f, 0x1c1, ~uint64_t{0}, 0, uint64_t{1} << 63},
        {0x3e, 0x7f, 0x7f, 0x7f, 0x3e},
    };
    const Cells cells{{5, 5}, {-60, 9}, {70, 1}, {6, -40}, {63, 45}, {64, 6}, {-1, 7}};
    for (const int64_t limit : {int64_t{-1}, int64_t{1000}, int64_t{1} << 20}) {
        CellBits bits;
        std::set<std::pair<int32_t, int32_t>> listed;
        for (const auto& [x, y] : cells) {
            bits.Set(x, y);
            listed.emplace(x, y);
        }
        if (limit >= 0) bits.Hold(-135, -110, 203, 95, limit);
        for (const std::vector<uint64_t>& rows : masks)
            for (int32_t y0 = -110; y0 <= 90; ++y0)
                for (int32_t x0 = -135; x0 <= 140; x0 += 5) {
                    uint64_t expected = 0;
                    for (size_t i = 0; i < rows.size(); ++i)
                        expected |= spanOf(listed, y0 + static_cast<int32_t>(i), x0) & rows[i];
                    ASSERT_EQ(bits.AnyInSpans(y0, x0, rows), expected != 0)
                        << y0 << "," << x0 << " " << limit;
                }
    }
}

TEST(CellBitsTest, AnEmptySetOrAnEmptyRunHoldsNoCell) {
    CellBits bits;
    EXPECT_FALSE(bits.AnyInRow(0, -5, 5));
    EXPECT_FALSE(bits.AnyInSpans(0, -5, std::vector<uint64_t>{~uint64_t{0}}));
    bits.Hold(-5, 0, 58, 0, 1 << 20);
    EXPECT_FALSE(bits.AnyInSpans(0, -5, std::vector<uint64_t>{~uint64_t{0}}));
    bits.Set(2, 2);
    EXPECT_FALSE(bits.AnyInRow(2, 3, 1));
    EXPECT_TRUE(bits.AnyInRow(2, INT32_MIN, INT32_MAX));
    EXPECT_FALSE(bits.AnyInRow(INT32_MIN, INT32_MIN, INT32_MAX));
}

}  // namespace
}  // namespace ossar
