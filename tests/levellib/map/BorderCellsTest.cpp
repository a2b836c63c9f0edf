#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "levellib/map/BorderCells.h"
#include "levellib/map/TileMap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {
namespace {

using Cell = std::pair<int32_t, int32_t>;
using Cells = std::vector<Cell>;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The listing made plainly: each tile in map order looks its eight neighbours up (a tile on the
// coordinate range's edge lists none); a listing is replaced when a later one has its cell.
BorderCells listedOneByOne(const TileMap& map) {
    BorderCells border;
    map.ForEach([&](const Ref<Tile>& tile) {
        if (tile->x == kMin || tile->x == kMax || tile->y == kMin || tile->y == kMax) return;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dy != 0) && !map.Get(tile->x + dx, tile->y + dy))
                    border.listed.push_back({tile->x + dx, tile->y + dy, kTileBorder});
    });
    std::map<Cell, size_t> last;
    for (size_t i = 0; i < border.listed.size(); ++i) last[{border.listed[i].x, border.listed[i].y}] = i;
    for (size_t i = 0; i < border.listed.size(); ++i)
        border.replacedLater.push_back(last[{border.listed[i].x, border.listed[i].y}] != i);
    return border;
}

// The border tiles with all eight neighbours taken, in map order, looked up one by one.
std::vector<Point> enclosedOneByOne(const TileMap& map) {
    std::vector<Point> enclosed;
    map.ForEach([&](const Ref<Tile>& tile) {
        bool all = tile->type == kTileBorder;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) all = all && map.Get(tile->x + dx, tile->y + dy);
        if (all) enclosed.emplace_back(tile->x, tile->y);
    });
    return enclosed;
}

bool samePoints(const std::vector<Point>& a, const std::vector<Point>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Point& p, const Point& q) { return p.Equals(q); });
}

// A map of tiles standing on their cells, plus tiles stored at another cell than their own, plus
// border tiles.
struct Floor {
    Cells cells = {};
    std::vector<std::pair<Cell, Cell>> misplaced = {};  // stored at first, standing at second
    Cells borders = {};
};

Cells scattered(int32_t count, int32_t width, int32_t height, int32_t left, int32_t top) {
    Cells cells;
    uint32_t state = 2024u + static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const auto x = static_cast<int32_t>((state >> 16) % static_cast<uint32_t>(width));
        state = state * 1103515245u + 12345u;
        const auto y = static_cast<int32_t>((state >> 16) % static_cast<uint32_t>(height));
        cells.emplace_back(left + x, top + y);
    }
    return cells;
}

Cells joined(Cells cells, const Cells& more) {
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Every cell of a width x height block but the holes.
Cells solid(int32_t left, int32_t top, int32_t width, int32_t height, const Cells& holes) {
    Cells cells;
    for (int32_t x = left; x < left + width; ++x)
        for (int32_t y = top; y < top + height; ++y)
            if (std::find(holes.begin(), holes.end(), Cell{x, y}) == holes.end()) cells.emplace_back(x, y);
    return cells;
}

TEST(BorderCellsTest, ListingsAndReplacementsAreThoseOfLookingEveryNeighbourUp) {
    // A block's top row is bit 1 of its columns' runs: rows 62 and 63 below it meet at a word edge.
    const Cells holes = {{2, 62}, {4, 63}, {6, 126}, {6, 127}, {7, 0}, {1, 149}, {8, 64}};
    const Cells block = solid(0, 0, 10, 150, holes);
    const Cells room = scattered(400, 24, 19, -7, -30);
    const std::vector<std::pair<const char*, Floor>> floors = {
        {"empty", {}},
        {"one tile", {{{0, 0}}}},
        {"two side by side", {{{0, 0}, {1, 0}}}},
        {"a column with a gap", {{{3, -2}, {3, -1}, {3, 1}, {3, 2}}}},
        {"a ring around a hole", {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}}},
        // Listed cells in a gap of one or two cells are enclosed by the listing; a wider gap
        // keeps empty cells.
        {"rings with gaps of one and three cells",
         {joined(solid(0, 0, 9, 9, solid(1, 1, 7, 7, {})), solid(2, 2, 3, 3, {{3, 3}})),
          {},
          {{3, 3}, {1, 1}, {6, 6}}}},
        {"border tiles alone, on a rim, inside and at a word edge",
         {solid(0, 60, 4, 8, {}), {}, {{-5, 0}, {0, 60}, {2, 63}, {1, 64}, {3, 67}, {9, 9}}}},
        {"a diagonal", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}}}},
        {"scattered, cells added in any order", {room}},
        {"scattered with a lone tile beside it", {joined(room, {{20, -40}})}},
        {"scattered over several words of rows", {scattered(900, 12, 200, -5, -70)}},
        {"a solid block over several words with holes at the word edges", {block}},
        {"a block with a missing column", {joined(solid(0, 0, 4, 130, {}), solid(5, 0, 3, 130, {{6, 63}}))}},
        {"a far tile", {joined(room, {{4000, -4000}})}},
        {"a far column", {joined(room, {{-3000, 0}, {-3000, 1}, {-3000, 5}})}},
        // Too many rows between the top and the bottom tile to lay the columns out.
        {"a tile far below", {joined(room, {{3, 40000000}, {4, 40000000}})}},
        // Tiles on the coordinate range's edge list nothing, but their cells are taken.
        {"on the edges", {{{kMin, 0}, {kMin + 1, 0}, {0, kMax}, {0, kMax - 1}, {kMax, kMin}}}},
        {"one tile on an edge", {{{kMax, 5}}}},
        // A tile whose cell is not its own position.
        {"a tile stored at another cell", {{{0, 0}, {1, 0}}, {{{4, 4}, {0, 1}}}}},
    };
    BorderCells refilled;
    for (const auto& [name, floor] : floors) {
        TileMap map;
        std::vector<Ref<Tile>> kept;
        const auto store = [&map, &kept](Cell at, Cell stands, int32_t type = 0) {
            kept.push_back(New<Tile>());
            kept.back()->x = stands.first;
            kept.back()->y = stands.second;
            kept.back()->type = type;
            map.Set(at.first, at.second, kept.back());
        };
        for (const Cell& cell : floor.cells) store(cell, cell);
        for (const auto& [at, stands] : floor.misplaced) store(at, stands);
        for (const Cell& cell : floor.borders) store(cell, cell, kTileBorder);
        BorderCells expected = listedOneByOne(map);
        const BorderCells listed = ListBorderCells(map);
        EXPECT_EQ(listed.listed, expected.listed) << name;
        // A listing refilled over the previous floor's is the same.
        ListBorderCells(map, refilled);
        EXPECT_EQ(refilled.listed, listed.listed) << name;
        EXPECT_EQ(refilled.replacedLater, listed.replacedLater) << name;
        EXPECT_EQ(refilled.enclosed.has_value(), listed.enclosed.has_value()) << name;
        if (refilled.enclosed && listed.enclosed) {
            EXPECT_TRUE(samePoints(*refilled.enclosed, *listed.enclosed)) << name;
        }
        if (!listed.enclosed) {
            EXPECT_EQ(listed.replacedLater, expected.replacedLater) << name;
            continue;
        }
        for (const TileData& cell : listed.listed) {
            if (map.Get(cell.x, cell.y)) continue;
            store({cell.x, cell.y}, {cell.x, cell.y}, kTileBorder);
        }
        const std::vector<Point> enclosed = enclosedOneByOne(map);
        EXPECT_TRUE(samePoints(*listed.enclosed, enclosed)) << name;
        // A listed cell found enclosed is replaced within the pass too.
        for (size_t i = 0; i < expected.listed.size(); ++i) {
            const TileData& cell = expected.listed[i];
            const auto at = [&cell](const Point& p) { return p.x == cell.x && p.y == cell.y; };
            if (std::any_of(enclosed.begin(), enclosed.end(), at)) expected.replacedLater[i] = true;
        }
        EXPECT_EQ(listed.replacedLater, expected.replacedLater) << name;
    }
}

}  // namespace
}  // namespace ossar
