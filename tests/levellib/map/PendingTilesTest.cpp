#include <gtest/gtest.h>

#include <vector>

#include "levellib/map/PendingTiles.h"

namespace ossar {
namespace {

// The commit of a room walks the cells as the tile map would: ascending x, then y, each cell
// once with the type dug last.
TEST(PendingTilesTest, CellsComeInMapOrderWithTheirLatestType) {
    PendingTiles pending;
    pending.Add(2, -1, 1);
    pending.Add(-3, 5, 101);
    pending.Add(2, -4, 0);
    pending.Add(-3, 5, 1);
    pending.Add(2, -1, 4);
    std::vector<TileData> cells;
    pending.ForEachCell([&cells](const TileData& cell) { cells.push_back(cell); });
    EXPECT_EQ(cells, (std::vector<TileData>{{-3, 5, 1}, {2, -4, 0}, {2, -1, 4}}));
    EXPECT_EQ(pending.Count(), 5);
    EXPECT_EQ(pending.CellCount(), 3);
    EXPECT_EQ(pending.Get(2, -1)->type, 4);
    EXPECT_EQ(pending.Get(0, 0), nullptr);
    pending.Clear();
    EXPECT_EQ(pending.Count(), 0);
    EXPECT_EQ(pending.CellCount(), 0);
}

}  // namespace
}  // namespace ossar
