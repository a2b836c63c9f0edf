#include "levellib/map/BorderCells.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "levellib/map/TileMap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {

bool onMapEdge(const Tile& tile) {
    return tile.x == INT32_MIN || tile.x == INT32_MAX || tile.y == INT32_MIN || tile.y == INT32_MAX;
}

template <class Visit>
void forEachTile(const TileMap& map, Visit&& visit) {
    for (int32_t c = 0; c < map.ColumnCount(); ++c)
        for (int32_t r = 0; r < map.RowCount(c); ++r) visit(map.TileAt(c, r));
}

// visit(x, y) for each empty neighbour of the tile, in listing order; isTile(x, y) tells a tile. The
// tile lies inside the coordinate range's edge.
template <class IsTile, class Visit>
void forEachEmptyNeighbour(const Tile& tile, IsTile&& isTile, Visit&& visit) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = tile.x + dx, ny = tile.y + dy;
            if ((dx != 0 || dy != 0) && !isTile(nx, ny)) visit(nx, ny);
        }
}

// Whether every tile stands on its own cell and inside the coordinate range's edge, so that the
// map's columns tell a tile's neighbours.
bool laidOutByPosition(const TileMap& map) {
    bool laidOut = true;
    forEachTile(map, [&](const Tile& tile) {
        laidOut = laidOut && !onMapEdge(tile) && map.Get(tile.x, tile.y) == &tile;
    });
    return laidOut;
}

// The rows of the map's cells: for each column its x and where its ys begin in one array of the
// ys of every column, each column's in ascending order.
struct ColumnRows {
    explicit ColumnRows(const TileMap& map) {
        ys.reserve(static_cast<size_t>(map.TileCount()));
        for (int32_t c = 0; c < map.ColumnCount(); ++c) {
            xs.push_back(map.TileAt(c, 0).x);
            starts.push_back(static_cast<int32_t>(ys.size()));
            for (int32_t r = 0; r < map.RowCount(c); ++r) ys.push_back(map.TileAt(c, r).y);
        }
        starts.push_back(static_cast<int32_t>(ys.size()));
    }

    std::vector<int32_t> xs;
    std::vector<int32_t> starts;
    std::vector<int32_t> ys;
};

// One column read downwards: which of the three cells around a row it holds.
class ColumnWindow {
public:
    // The c-th column when its x is x, else a column without cells.
    ColumnWindow(const ColumnRows& rows, int32_t c, int32_t x) : ys_(rows.ys.data()) {
        if (c < 0 || c >= static_cast<int32_t>(rows.xs.size()) || rows.xs[static_cast<size_t>(c)] != x)
            return;
        row_ = rows.starts[static_cast<size_t>(c)];
        end_ = rows.starts[static_cast<size_t>(c) + 1];
    }
    // Bit k set when the column holds y - 1 + k; y never decreases between calls.
    uint32_t CellsAround(int32_t y) {
        while (row_ < end_ && ys_[row_] < y - 1) ++row_;
        uint32_t held = 0;
        for (int32_t r = row_; r < end_ && ys_[r] <= y + 1; ++r) held |= 1u << (ys_[r] - (y - 1));
        return held;
    }

private:
    const int32_t* ys_;
    int32_t row_ = 0;
    int32_t end_ = 0;
};

// The eight neighbours in listing order: the row above, the two beside, the row below.
constexpr int32_t kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// The neighbours of a cell taken, bit k for kNeighbourDx/Dy[k], from which of the cells around its
// row the columns on its left, its own and on its right hold (bit 0 the row above).
uint32_t takenNeighbours(uint32_t left, uint32_t own, uint32_t right) {
    return (left & 1u) | (own & 1u) << 1 | (right & 1u) << 2 | (left >> 1 & 1u) << 3 |
           (right >> 1 & 1u) << 4 | (left >> 2 & 1u) << 5 | (own >> 2 & 1u) << 6 | (right >> 2 & 1u) << 7;
}

// The cells listed, by walking each column beside its two neighbouring columns.
TilePlan listByColumns(const TileMap& map) {
    const ColumnRows rows(map);
    TilePlan listed;
    listed.reserve(rows.ys.size() * 3);
    for (size_t c = 0; c < rows.xs.size(); ++c) {
        const int32_t x = rows.xs[c], column = static_cast<int32_t>(c);
        ColumnWindow left(rows, column - 1, x - 1), own(rows, column, x), right(rows, column + 1, x + 1);
        for (int32_t r = rows.starts[c]; r < rows.starts[c + 1]; ++r) {
            const int32_t y = rows.ys[static_cast<size_t>(r)];
            const uint32_t taken =
                takenNeighbours(left.CellsAround(y), own.CellsAround(y), right.CellsAround(y));
            for (uint32_t empty = ~taken & 0xFFu; empty != 0; empty &= empty - 1) {
                const auto k = static_cast<size_t>(std::countr_zero(empty));
                listed.push_back({x + kNeighbourDx[k], y + kNeighbourDy[k], kTileBorder});
            }
        }
    }
    return listed;
}

// For each listing, whether a later one has its cell: the listings read from the last, each cell's
// last listing kept in a small open-addressed table (slots hold a listing's number plus one).
std::vector<bool> replacedLater(const TilePlan& listed) {
    const size_t size = std::bit_ceil(std::max<size_t>(16, listed.size() * 2));
    const uint32_t shift = 64u - static_cast<uint32_t>(std::countr_zero(size));
    std::vector<uint32_t> last(size, 0);
    std::vector<bool> replaced(listed.size(), false);
    for (size_t i = listed.size(); i-- > 0;) {
        const TileData& cell = listed[i];
        const uint64_t key =
            (static_cast<uint64_t>(static_cast<uint32_t>(cell.x)) << 32) | static_cast<uint32_t>(cell.y);
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
        for (; last[slot] != 0; slot = (slot + 1) & (size - 1)) {
            const TileData& other = listed[last[slot] - 1];
            if (other.x == cell.x && other.y == cell.y) break;
        }
        replaced[i] = last[slot] != 0;
        if (!replaced[i]) last[slot] = static_cast<uint32_t>(i + 1);
    }
    return replaced;
}

// The cells listed by looking each neighbour up.
TilePlan listByLookUp(const TileMap& map) {
    TilePlan listed;
    const auto isTile = [&map](int32_t x, int32_t y) { return map.Get(x, y) != nullptr; };
    forEachTile(map, [&](const Tile& tile) {
        if (onMapEdge(tile)) return;
        forEachEmptyNeighbour(tile, isTile, [&listed](int32_t x, int32_t y) {
            listed.push_back({x, y, kTileBorder});
        });
    });
    return listed;
}
}  // namespace

BorderCells ListBorderCells(const TileMap& map) {
    BorderCells border;
    border.listed = laidOutByPosition(map) ? listByColumns(map) : listByLookUp(map);
    border.replacedLater = replacedLater(border.listed);
    return border;
}

}  // namespace ossar
