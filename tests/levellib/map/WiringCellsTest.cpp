#include <gtest/gtest.h>

#include <vector>

#include "levellib/map/Level.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/WiringCells.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PutTile;

class WiringCellsTest : public test::LevelTest {};

bool mapNextToWiredDoor(int32_t x, int32_t y) {
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}})
        if (Level::GetTileTypeAt(x + dx, y + dy) == kTileWiredDoor) return true;
    return false;
}

// Every answer inside, on and around the box is the map's own, for boxes that take in the whole
// floor, part of it, a single cell or none (too wide to lay out), also after a tile changes and
// is read again.
TEST_F(WiringCellsTest, AnswersAsTheMapInsideAndOutsideTheBox) {
    struct Box {
        int32_t left, top, right, bottom;
    };
    const Box boxes[] = {{-1, -1, 9, 7}, {2, 1, 5, 4}, {3, 3, 3, 3}, {0, 0, 1 << 12, 1 << 12}, {5, 5, 4, 4}};
    for (const Box& box : boxes) {
        DrawFloor({
            "#########",  //
            "#.......#",  //
            "#..#....M",  //
            "#.......#",  //
            "#....M..#",  //
            "###+#####",
        });
        PutTile(3, 5, kTileWiredDoor);
        PutTile(8, 3, kTileWiredDoor);
        Level::GetTileAt(5, 4)->doorOpenBeat = 2;  // an open metal door is no wall
        WiringCells cells(box.left, box.top, box.right, box.bottom);
        PutTile(3, 2, kTileFloor);  // changed after the box was read, and read again
        cells.Reread(3, 2);
        for (int32_t x = -2; x <= 10; ++x)
            for (int32_t y = -2; y <= 8; ++y) {
                ASSERT_EQ(cells.NextToWall(x, y), HasAdjacentOrdinaryWall(x, y))
                    << box.left << " " << x << "," << y;
                ASSERT_EQ(cells.NextToWiredDoor(x, y), mapNextToWiredDoor(x, y))
                    << box.left << " " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace ossar
