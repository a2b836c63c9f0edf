/*
 * These tests cover two tile helpers: one appends the inside of a rectangle to a tile plan, the
 * other ends the level's pending tiles.
 */
#include <gtest/gtest.h>

#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomTilePlan.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class TileHelpersTest : public test::LevelTest {};

TEST_F(TileHelpersTest, FillTileDataRectAppendsTheInteriorColumnByColumn) {
    TilePlan plan{{9, 9, 1}};
    // The border is left out: corners (0, 0) and (3, 4) leave x 1..2 and y 1..3, six entries after
    // the existing one.
    FillTileDataRect(plan, 0, 0, 3, 4, 7);
    EXPECT_EQ(plan, (TilePlan{{9, 9, 1}, {1, 1, 7}, {1, 2, 7}, {1, 3, 7}, {2, 1, 7}, {2, 2, 7}, {2, 3, 7}}));
    // A side of length 1 or 0 has no cell between its borders, so nothing is appended.
    for (auto [x1, y1] : std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {5, 1}, {0, 5}}) {
        TilePlan none;
        FillTileDataRect(none, 0, 0, x1, y1, 7);
        EXPECT_TRUE(none.empty()) << x1 << ", " << y1;
    }
}

TEST_F(TileHelpersTest, CleanUpPendingTilesEndsEveryPendingTile) {
    for (int32_t x = 0; x < 3; ++x) Tile::NewPending(x, 0, kTileFloor, -1);
    // A second pending tile on (0, 0) is kept beside the first, hence four and not three.
    Tile::NewPending(0, 0, kTileCorridor, -1);
    ASSERT_EQ(levelState().pendingTiles.Count(), 4);
    const int32_t changes = levelState().tileChangeCount;
    CleanUpPendingTiles();
    EXPECT_EQ(levelState().pendingTiles.Count(), 0);
    EXPECT_EQ(levelState().pendingTiles.Get(0, 0), nullptr);
    EXPECT_EQ(levelState().tileChangeCount, changes + 4);  // one change per ended tile, as a death
    EXPECT_TRUE(levelState().tileMap.IsEmpty());
}

}  // namespace
}  // namespace ossar
