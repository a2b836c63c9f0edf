#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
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

// The latest record of each cell in map order, by a map keyed on the cell.
std::vector<TileData> latestByCell(const std::vector<TileData>& records) {
    std::map<std::pair<int32_t, int32_t>, TileData> cells;
    for (const TileData& r : records) cells[{r.x, r.y}] = r;
    std::vector<TileData> out;
    for (const auto& [cell, record] : cells) out.push_back(record);
    return out;
}

struct SpreadCase {
    const char* name;
    int32_t low, high;  // the coordinates' range
    int32_t records;
};

// Records drawn over ranges from a few cells (many repeats) to the whole 32-bit range, more of them
// than the first storage holds, and clearings in between: each round visits exactly the latest
// record of each cell, in map order, and the counts follow every record made and ended.
TEST(PendingTilesTest, CellsMatchTheLatestRecordByCellOverAnySpread) {
    const SpreadCase cases[] = {{"one cell", 3, 3, 9},
                                {"a few cells dug again and again", -2, 2, 300},
                                {"a room attempt's spread", -40, 40, 500},
                                {"just within the counted span", -2048, 2047, 200},
                                {"just beyond the counted span", -2048, 2048, 200},
                                {"the whole range", INT32_MIN, INT32_MAX, 200}};
    std::mt19937 rng(11);
    PendingTiles pending;
    uint32_t changes = 0;
    for (const SpreadCase& c : cases) {
        std::uniform_int_distribution<int32_t> coordinate(c.low, c.high), type(0, 200);
        for (int32_t round = 0; round < 4; ++round) {
            std::vector<TileData> records;
            for (int32_t i = 0; i < c.records; ++i) {
                // The ends of the range on both axes in every round.
                const int32_t x = i == 0 ? c.low : i == 1 ? c.high : coordinate(rng);
                const int32_t y = i == 0 ? c.high : i == 1 ? c.low : coordinate(rng);
                records.push_back({x, y, type(rng)});
                pending.Add(x, y, records.back().type);
            }
            std::vector<TileData> cells;
            pending.ForEachCell([&cells](const TileData& cell) { cells.push_back(cell); });
            EXPECT_EQ(cells, latestByCell(records)) << c.name;
            EXPECT_EQ(pending.Count(), c.records) << c.name;
            changes += static_cast<uint32_t>(c.records);
            EXPECT_EQ(pending.Changes(), changes) << c.name;
            changes += static_cast<uint32_t>(c.records);
            pending.Clear();
            EXPECT_EQ(pending.Changes(), changes) << c.name;
        }
    }
}

}  // namespace
}  // namespace ossar
