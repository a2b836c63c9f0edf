/*
 * Checks that RockCells, a snapshot of the solid and cracked cells of a box, answers as the live
 * tile map does. A snapshot is built from a box or from the whole map, with a limit on its cells,
 * and keeps its answers until Reread takes in a changed rectangle. The tests draw a floor, build a
 * snapshot, sometimes change tiles and read again, then compare cell by cell through
 * expectAsTheMap.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/map/RockCells.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PutTile;

class RockCellsTest : public test::LevelTest {
protected:
    // Every cell of the box and a ring around it answers as its tile does.
    static void expectAsTheMap(const RockCells& rock, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
        // The ring is two cells wide, so questions just past each side of the box are asked too.
        for (int32_t x = left - 2; x <= right + 2; ++x)
            for (int32_t y = top - 2; y <= bottom + 2; ++y) {
                const Tile* tile = Level::GetTileAt(x, y);
                const bool inside = x >= left && x <= right && y >= top && y <= bottom;
                // Outside the box the expected answer is false even where the map has rock, as
                // when a box of 1..3 by 1..2 is cut out of a larger floor. A solid cell has a
                // tile, so the read of cracked below is reached with one.
                const bool solid = inside && IsSolidRock(tile);
                EXPECT_EQ(rock.IsSolid(x, y), solid) << x << "," << y;
                EXPECT_EQ(rock.IsCracked(x, y), solid && tile->cracked) << x << "," << y;
                int32_t run = 0;
                // Runs go downwards and end at the box's bottom, not the map's: with bottom 4, a
                // cell at y 3 has a run of 2 at most.
                while (inside && run < RockCells::kLongestRun && y + run <= bottom &&
                       IsSolidRock(Level::GetTileAt(x, y + run)))
                    ++run;
                EXPECT_EQ(rock.SolidRunAt(x, y), run) << x << "," << y;
            }
    }
};

TEST_F(RockCellsTest, SolidAndCrackedCellsAreTheMapsWithinTheBox) {
    DrawFloor({"#SCB+", ".#S#,", "C#>#S", "##.##"});
    // The picture fills rows 0 to 3; row 4 is placed by type.
    PutTile(0, 4, kTileShopWall);
    PutTile(1, 4, kTileWiredDoor);
    PutTile(2, 4, kTileMetalDoor);
    PutTile(3, 4, 124);
    PutTile(4, 4, 99);
    // The marked cells differ in tile type, because a cell has to be both solid and cracked to
    // count as cracked.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {3, 0}, {4, 0}, {1, 1}, {0, 2}, {0, 4}, {3, 4}})
        Level::GetTileAt(x, y)->MakeCracked();
    expectAsTheMap(RockCells(0, 0, 4, 4, 100), 0, 0, 4, 4);
    expectAsTheMap(RockCells(1, 1, 3, 2, 100), 1, 1, 3, 2);
    expectAsTheMap(RockCells(-10, -9, 12, 11, 1000), -10, -9, 12, 11);  // beyond the map
    expectAsTheMap(RockCells(levelState().tileMap, 1000), 0, 0, 4, 4);
    EXPECT_FALSE(RockCells(levelState().tileMap, 15).HoldsCells()) << "the solid cells span 4 x 5";
    // 5 by 5 is 25 cells, one over the limit, so nothing is held. IsSolid then answers false even
    // for the rock at (1, 1).
    EXPECT_FALSE(RockCells(0, 0, 4, 4, 24).HoldsCells());
    EXPECT_FALSE(RockCells(0, 0, 4, 4, 24).IsSolid(1, 1));
}

TEST_F(RockCellsTest, RunsReadFromTheWholeMapStopAtGapsColumnEndsAndTheLongestRun) {
    // Column 0 solid for 20 rows (runs capped), column 1 broken at row 7, column 2 every other
    // row down to row 20, column 3 one solid cell at row 21, right of and below column 2's last.
    std::vector<std::string> rows;
    for (int32_t y = 0; y < 20; ++y)
        rows.push_back(std::string("#") + (y == 7 ? "." : "#") + (y % 2 == 0 ? "#." : ".."));
    DrawFloor(rows);
    PutTile(2, 20, kTileDirtWall);
    PutTile(3, 21, kTileDirtWall);
    // In column 1 the floor at row 7 ends the runs above it: the cell at row 5 has a run of 2.
    expectAsTheMap(RockCells(levelState().tileMap, 1000), 0, 0, 3, 21);
}

TEST_F(RockCellsTest, RereadTakesTheChangesOfItsRectangleOnly) {
    DrawFloor({"####", "####", "####"});
    RockCells rock(0, 0, 3, 2, 100);
    Level::SetTileAt(1, 1, kTileFloor, -1);
    Level::SetTileAt(3, 2, kTileFloor, -1);
    Level::GetTileAt(2, 1)->MakeCracked();
    // Covers the changes at (1, 1) and (2, 1) but not the one at (3, 2), which has to keep its old
    // answer.
    rock.Reread(0, 0, 2, 1);
    EXPECT_FALSE(rock.IsSolid(1, 1));
    EXPECT_TRUE(rock.IsCracked(2, 1));
    EXPECT_TRUE(rock.IsSolid(3, 2)) << "outside the rectangle read again";
    // A rectangle larger than the box is allowed; the cells beyond the box still answer as empty.
    rock.Reread(-5, -5, 50, 50);
    expectAsTheMap(rock, 0, 0, 3, 2);
}

TEST_F(RockCellsTest, RunsAboveARereadCellFollowIt) {
    DrawFloor({std::string(40, '#'), std::string(40, '#')});
    RockCells rock(0, 0, 39, 1, 1000);
    expectAsTheMap(rock, 0, 0, 39, 1);
    // The steps build on each other. Clearing (30, 0) takes its run from 2 to 0, and putting the
    // wall back makes it 2 again. The door goes into row 1, and the run of (12, 0) hangs on that
    // cell although it lies above the rectangle read again.
    for (const auto& [x, y, type] :
         {std::tuple{30, 0, kTileFloor}, {12, 1, kTileDoor}, {30, 0, kTileDirtWall}}) {
        Level::SetTileAt(x, y, type, -1);
        rock.Reread(x, y, x, y);
        expectAsTheMap(rock, 0, 0, 39, 1);
    }
}

TEST_F(RockCellsTest, FirstSolidCellsAreTheSolidTilesInMapOrderAsFirstRead) {
    DrawFloor({"#.C#", "B##.", "+#S#"});
    // The lower tile is placed first, yet the upper one leads the expected list: map order is not
    // the order of placing.
    PutTile(-7, 9, kTileDirtWall);
    PutTile(-7, -3, kTileDirtWall);
    RockCells rock(levelState().tileMap, 1000);
    std::vector<Point> solid;
    // The predicate answers false for each tile, so the search never stops early and visits the
    // whole map in its order.
    levelState().tileMap.FindFirst([&solid](const Tile& tile) {
        if (IsSolidRock(&tile)) solid.emplace_back(tile.x, tile.y);
        return false;
    });
    const auto cells = [&rock] {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const Point& p : rock.FirstSolidCells()) out.emplace_back(p.x, p.y);
        return out;
    };
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (const Point& p : solid) expected.emplace_back(p.x, p.y);
    ASSERT_EQ(expected.front(), std::make_pair(-7, -3));
    EXPECT_EQ(cells(), expected);
    Level::SetTileAt(1, 1, kTileFloor, -1);
    rock.Reread(0, 0, 3, 2);
    EXPECT_EQ(cells(), expected) << "kept as first read";
    // The solid cells reach from x -7 to 3 and y -3 to 9, 11 by 13 or 143 cells, well over the
    // limit of 20.
    EXPECT_TRUE(RockCells(levelState().tileMap, 20).FirstSolidCells().empty()) << "no box";
}

TEST_F(RockCellsTest, BoxesAtTheEdgesOfTheCoordinates) {
    PutTile(INT32_MAX, INT32_MAX, kTileDirtWall);
    PutTile(INT32_MIN, INT32_MIN, kTileDirtWall);
    // The box is given in 64 bits because it reaches past the last 32-bit coordinate; it is 5 by 5
    // cells, with the tile in its second column and row.
    const RockCells high(int64_t{INT32_MAX} - 1, int64_t{INT32_MAX} - 1, int64_t{INT32_MAX} + 3,
                         int64_t{INT32_MAX} + 3, 100);
    EXPECT_TRUE(high.IsSolid(INT32_MAX, INT32_MAX));
    // Cut to 32 bits, this x would wrap round to INT32_MIN.
    EXPECT_FALSE(high.IsSolid(int64_t{INT32_MAX} + 1, INT32_MAX));
    const RockCells low(int64_t{INT32_MIN} - 3, int64_t{INT32_MIN} - 3, int64_t{INT32_MIN} + 1,
                        int64_t{INT32_MIN} + 1, 100);
    EXPECT_TRUE(low.IsSolid(INT32_MIN, INT32_MIN));
    EXPECT_FALSE(low.IsSolid(int64_t{INT32_MIN} - 1, INT32_MIN));
    // The right side lies left of the left side, so the box is empty.
    EXPECT_FALSE(RockCells(5, 0, 4, 0, 100).HoldsCells());
}

}  // namespace
}  // namespace ossar
