#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "levellib/map/Level.h"
#include "levellib/map/MarkedCells.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PutTile;

class MarkedCellsTest : public test::LevelTest {
protected:
    // Marks the cells in turn, each against a plain set: the same "newly marked" answers, and
    // afterwards the same answer for every cell of a window wider than the map on every side.
    static void expectAsASet(MarkedCells& marks, const std::vector<std::pair<int32_t, int32_t>>& cells) {
        std::set<std::pair<int32_t, int32_t>> expected;
        for (const auto& [x, y] : cells)
            ASSERT_EQ(marks.Mark(x, y), expected.emplace(x, y).second) << x << "," << y;
        for (int32_t x = -12; x <= 12; ++x)
            for (int32_t y = -12; y <= 12; ++y)
                ASSERT_EQ(marks.IsMarked(x, y), expected.count({x, y}) != 0) << x << "," << y;
    }
};

TEST_F(MarkedCellsTest, MarksAsASetInsideAndOutsideTheMap) {
    // The box runs from (-3, -2) to (4, 1); the cells probe its corners, its edges from both
    // sides, repeats and cells far outside.
    DrawFloor({"#..#....", "........", "...#....", "#......#"}, -3, -2);
    MarkedCells marks(levelState().tileMap);
    expectAsASet(marks, {{0, 0},  {-3, -2}, {4, 1},  {-3, 1},  {4, -2}, {0, 0},  {-4, 0},  {5, 0},
                         {0, -3}, {0, 2},   {4, 1},  {-4, -3}, {5, 2},  {-4, 0}, {-2, -2}, {-3, -1},
                         {3, 1},  {4, 0},   {-9, 9}, {9, -9},  {1, 0},  {-1, 0}, {0, 1},   {0, -1}});
}

TEST_F(MarkedCellsTest, CellsTheMapGainsLaterAreMarkedToo) {
    DrawFloor({"..", ".."});
    MarkedCells marks(levelState().tileMap);
    PutTile(6, 6, kTileFloor);
    expectAsASet(marks, {{6, 6}, {1, 1}, {6, 6}, {2, 0}, {1, 1}});
}

TEST_F(MarkedCellsTest, EmptyAndVeryWideMapsKeepEveryCellInTheSet) {
    {
        MarkedCells marks(levelState().tileMap);
        expectAsASet(marks, {{0, 0}, {0, 0}, {-1, 5}});
    }
    PutTile(-2000000, 0, kTileFloor);
    PutTile(2000000, 9, kTileFloor);
    MarkedCells marks(levelState().tileMap);
    expectAsASet(marks, {{0, 0}, {0, 0}, {3, -4}, {3, -4}});
}

}  // namespace
}  // namespace ossar
