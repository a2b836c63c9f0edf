#include "levellib/map/BorderCells.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "levellib/map/TileMap.h"
#include "levellib/runtime/ThreadStorage.h"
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

// Past this many words of column bits the cells are looked up instead (a far tile can make the
// map's box tall).
constexpr int64_t kLargestColumnBits = int64_t{1} << 18;

// The map's cells as bits: the columns of the map and those beside them, by ascending x, each a
// run of words with bit k of the run for the row top - 2 + k, and an empty run for the columns
// beside those. Made only when every tile stands on its own cell inside the coordinate range's
// edge. The border tiles of the map are kept as bits of their own.
class ColumnBits {
public:
    // False when the map is empty, a cell lies on the coordinate range's edge, a tile does not
    // stand on its own cell or too many words.
    bool LayOut(const TileMap& map) {
        if (map.IsEmpty() || !map.EveryTileOnItsCell()) return false;
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        xs_.clear();
        columnOf_.clear();
        for (int32_t c = 0; c < map.ColumnCount(); ++c) {
            const int32_t x = map.ColumnX(c), first = map.RowY(c, 0), last = map.RowY(c, map.RowCount(c) - 1);
            if (x == INT32_MIN || x == INT32_MAX || first == INT32_MIN || last == INT32_MAX) return false;
            top = std::min(top, first);
            bottom = std::max(bottom, last);
            columnOf_.push_back(addColumnsAround(x));
        }
        // Two free rows above, one below, and a spare word so that a window may read two words.
        const int64_t words = (int64_t{bottom} - top + 3) / 64 + 2;
        if (words * (ColumnCount() + 1) > kLargestColumnBits) return false;
        top_ = int64_t{top} - 2;
        words_ = static_cast<size_t>(words);
        taken_.assign(words_ * static_cast<size_t>(ColumnCount() + 1), 0);
        border_.assign(taken_.size(), 0);
        // The map's kept types: the tiles themselves, which lie far apart, are not read.
        for (int32_t c = 0; c < map.ColumnCount(); ++c)
            for (int32_t r = 0; r < map.RowCount(c); ++r) {
                const int32_t y = map.RowY(c, r);
                setBit(taken_, columnOf_[static_cast<size_t>(c)], y);
                if (map.TypeAt(map.ColumnX(c), y) == kTileBorder)
                    setBit(border_, columnOf_[static_cast<size_t>(c)], y);
            }
        return true;
    }

    int32_t ColumnCount() const { return static_cast<int32_t>(xs_.size()); }
    int32_t X(int32_t c) const { return xs_[static_cast<size_t>(c)]; }
    // The column c when its x is x, else the empty run (past the last column).
    int32_t ColumnOrNone(int32_t c, int64_t x) const {
        return c >= 0 && c < ColumnCount() && X(c) == x ? c : ColumnCount();
    }
    int32_t Left(int32_t c) const { return ColumnOrNone(c - 1, int64_t{X(c)} - 1); }
    int32_t Right(int32_t c) const { return ColumnOrNone(c + 1, int64_t{X(c)} + 1); }
    // The column two to the right of column c (which is one of the map's).
    int32_t SecondRight(int32_t c) const { return ColumnOrNone(c + 2, int64_t{X(c)} + 2); }
    // Bits 0 to 4 for the rows y - 2 to y + 2 of column c, for a y of the map's cells.
    uint32_t FiveCellsAround(int32_t c, int32_t y) const {
        const size_t bit = rowBit(y) - 2, word = static_cast<size_t>(c) * words_ + bit / 64;
        const uint32_t shift = bit % 64;
        uint64_t window = taken_[word] >> shift;
        if (shift > 59) window |= taken_[word + 1] << (64 - shift);
        return static_cast<uint32_t>(window & 31u);
    }
    // visit(y) for each cell of column c, in ascending y, that has an empty cell among its eight
    // neighbours. A cell with all eight taken lists nothing, and most cells of a floor are such: a
    // word of cells is sifted at once.
    template <class Visit>
    void ForEachOpenRow(int32_t c, Visit&& visit) const {
        const int32_t left = Left(c), right = Right(c);
        for (size_t w = 0; w < words_; ++w) {
            const uint64_t own = word(taken_, c, w);
            if (own == 0) continue;
            const uint64_t enclosed = threeRows(taken_, left, w) & rowAbove(taken_, c, w) &
                                      rowBelow(taken_, c, w) & threeRows(taken_, right, w);
            forEachRow(w, own & ~enclosed, visit);
        }
    }
    // Marks the listed cells that will have all eight neighbours taken once every listed cell
    // holds a border tile. The cells taken then are those with a tile of the map among their own
    // and their eight neighbours.
    void MarkEnclosedListings() {
        after_.assign(taken_.size(), 0);
        for (int32_t c = 0; c < ColumnCount(); ++c) {
            const int32_t left = Left(c), right = Right(c);
            for (size_t w = 0; w < words_; ++w)
                after_[static_cast<size_t>(c) * words_ + w] = anyOfThreeRows(taken_, left, w) |
                                                              anyOfThreeRows(taken_, c, w) |
                                                              anyOfThreeRows(taken_, right, w);
        }
        enclosedListed_.assign(taken_.size(), 0);
        for (int32_t c = 0; c < ColumnCount(); ++c) {
            const int32_t left = Left(c), right = Right(c);
            for (size_t w = 0; w < words_; ++w)
                enclosedListed_[static_cast<size_t>(c) * words_ + w] =
                    word(after_, c, w) & ~word(taken_, c, w) & threeRows(after_, left, w) &
                    threeRows(after_, c, w) & threeRows(after_, right, w);
        }
    }
    // Whether the cell at row y of column c is a marked listed cell.
    bool IsEnclosedListing(int32_t c, int32_t y) const {
        const size_t bit = rowBit(y);
        return (enclosedListed_[static_cast<size_t>(c) * words_ + bit / 64] >> (bit % 64) & 1u) != 0;
    }
    // visit(y) for each border tile of column c, in ascending y, that has all eight neighbours
    // taken once every listed cell holds a border tile: the marked listed cells, and the map's
    // border tiles, which have every empty neighbour listed.
    template <class Visit>
    void ForEachEnclosedBorderRow(int32_t c, Visit&& visit) const {
        for (size_t w = 0; w < words_; ++w)
            forEachRow(w, word(enclosedListed_, c, w) | word(border_, c, w), visit);
    }

private:
    // Adds the columns x - 1 to x + 1 not yet added (x lies inside the coordinate range's edge);
    // answers the index of x.
    int32_t addColumnsAround(int32_t x) {
        for (int32_t at = x - 1; at <= x + 1; ++at)
            if (xs_.empty() || xs_.back() < at) xs_.push_back(at);
        return ColumnCount() - 2;
    }
    size_t rowBit(int32_t y) const { return static_cast<size_t>(int64_t{y} - top_); }
    void setBit(std::vector<uint64_t>& bits, int32_t c, int32_t y) const {
        const size_t bit = rowBit(y);
        bits[static_cast<size_t>(c) * words_ + bit / 64] |= uint64_t{1} << (bit % 64);
    }
    template <class Visit>
    void forEachRow(size_t w, uint64_t rows, Visit& visit) const {
        for (; rows != 0; rows &= rows - 1)
            visit(static_cast<int32_t>(top_ + static_cast<int64_t>(w * 64) + std::countr_zero(rows)));
    }
    // Word w of column c's run; none before the run or past it.
    uint64_t word(const std::vector<uint64_t>& bits, int32_t c, size_t w) const {
        return w < words_ ? bits[static_cast<size_t>(c) * words_ + w] : 0;
    }
    // Bit k: column c holds the row above (below) row k of word w. No row before the run holds a
    // cell, and its spare last word holds no cell of the map and no listed one, so reading
    // nothing beyond the run changes no cell's answer.
    uint64_t rowAbove(const std::vector<uint64_t>& bits, int32_t c, size_t w) const {
        return word(bits, c, w) << 1 | (w > 0 ? word(bits, c, w - 1) >> 63 : 0);
    }
    uint64_t rowBelow(const std::vector<uint64_t>& bits, int32_t c, size_t w) const {
        return word(bits, c, w) >> 1 | word(bits, c, w + 1) << 63;
    }
    // Bit k: column c holds the rows above, at and below row k of word w (all of them, any of them).
    uint64_t threeRows(const std::vector<uint64_t>& bits, int32_t c, size_t w) const {
        return rowAbove(bits, c, w) & word(bits, c, w) & rowBelow(bits, c, w);
    }
    uint64_t anyOfThreeRows(const std::vector<uint64_t>& bits, int32_t c, size_t w) const {
        return rowAbove(bits, c, w) | word(bits, c, w) | rowBelow(bits, c, w);
    }

    int64_t top_ = 0;
    size_t words_ = 0;
    std::vector<int32_t> xs_;
    // Each map column's index among the columns.
    std::vector<int32_t> columnOf_;
    std::vector<uint64_t> taken_;
    std::vector<uint64_t> border_;
    std::vector<uint64_t> enclosedListed_;
    // The cells taken once every listed cell holds a border tile.
    std::vector<uint64_t> after_;
};

// The eight neighbours in listing order: the row above, the two beside, the row below.
constexpr int32_t kNeighbourDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t kNeighbourDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// The neighbours of a cell taken, bit k for kNeighbourDx/Dy[k], from which of the cells around its
// row the columns on its left, its own and on its right hold (bit 0 two rows above).
uint32_t takenNeighbours(uint32_t left, uint32_t own, uint32_t right) {
    return (left >> 1 & 1u) | (own >> 1 & 1u) << 1 | (right >> 1 & 1u) << 2 | (left >> 2 & 1u) << 3 |
           (right >> 2 & 1u) << 4 | (left >> 3 & 1u) << 5 | (own >> 3 & 1u) << 6 | (right >> 3 & 1u) << 7;
}

// Bits first to last of five.
constexpr uint32_t rowsFromTo(int32_t first, int32_t last) {
    return first > last ? 0u : (31u >> (4 - last + first)) << first;
}

// A tile lists a neighbouring cell again after another tile when a later tile in map order is
// beside that cell too. For the neighbour dx, dy of a tile at row y, those later tiles lie in
// its own column below it (rows y + 1 to y + dy + 1), in the next column (rows y + dy - 1 to
// y + dy + 1) when the cell is not left of the tile, and in the column after that when the cell is
// right of it: masks of the five rows around y, y - 2 first, of those three columns.
struct LaterTiles {
    uint32_t own, right, secondRight;
};
constexpr LaterTiles laterTiles(int32_t dx, int32_t dy) {
    const uint32_t beside = rowsFromTo(dy + 1, dy + 3);
    return {rowsFromTo(3, dy + 3), dx >= 0 ? beside : 0u, dx == 1 ? beside : 0u};
}
constexpr LaterTiles kLaterTiles[8] = {laterTiles(-1, -1), laterTiles(0, -1), laterTiles(1, -1),
                                       laterTiles(-1, 0),  laterTiles(1, 0),  laterTiles(-1, 1),
                                       laterTiles(0, 1),   laterTiles(1, 1)};

// The cells listed, and whether each is listed again or enclosed, by walking each column beside
// its neighbouring columns (the columns beside one of the map's are those next to it).
void listByColumns(const ColumnBits& bits, BorderCells& border) {
    for (int32_t c = 0; c < bits.ColumnCount(); ++c) {
        const int32_t x = bits.X(c), left = bits.Left(c), right = bits.Right(c), second = bits.SecondRight(c);
        bits.ForEachOpenRow(c, [&](int32_t y) {
            const uint32_t own = bits.FiveCellsAround(c, y), beside = bits.FiveCellsAround(right, y),
                           besideNext = bits.FiveCellsAround(second, y);
            const uint32_t taken = takenNeighbours(bits.FiveCellsAround(left, y), own, beside);
            for (uint32_t empty = ~taken & 0xFFu; empty != 0; empty &= empty - 1) {
                const auto k = static_cast<size_t>(std::countr_zero(empty));
                const LaterTiles& later = kLaterTiles[k];
                const int32_t cellY = y + kNeighbourDy[k];
                border.listed.push_back({x + kNeighbourDx[k], cellY, kTileBorder});
                border.replacedLater.push_back(
                    ((own & later.own) | (beside & later.right) | (besideNext & later.secondRight)) != 0 ||
                    bits.IsEnclosedListing(c + kNeighbourDx[k], cellY));
            }
        });
    }
}

void enclosedByColumns(const ColumnBits& bits, std::vector<Point>& enclosed) {
    enclosed.clear();
    for (int32_t c = 0; c < bits.ColumnCount(); ++c)
        bits.ForEachEnclosedBorderRow(c, [&](int32_t y) { enclosed.emplace_back(bits.X(c), y); });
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
    ListBorderCells(map, border);
    return border;
}

void ListBorderCells(const TileMap& map, BorderCells& border) {
    // The bits of the last map, kept for their storage: the next map needs about as many.
    auto& bits = ThreadStorage::Kept<ColumnBits, struct BorderColumnBits>();
    if (bits.LayOut(map)) {
        bits.MarkEnclosedListings();
        border.listed.clear();
        border.replacedLater.clear();
        listByColumns(bits, border);
        if (!border.enclosed) border.enclosed.emplace();
        enclosedByColumns(bits, *border.enclosed);
    } else {
        border.listed = listByLookUp(map);
        border.replacedLater = replacedLater(border.listed);
        border.enclosed.reset();
    }
}

}  // namespace ossar
