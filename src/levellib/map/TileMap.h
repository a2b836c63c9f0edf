// A floor's sparse tile store: columns by ascending x, cells by ascending y within a column, each
// column one contiguous array, so a whole-map walk reads memory in order. The tiles themselves
// are held in one array by cell, in the order the cells were added. A single lookup reads a
// dense window around the origin, where nearly every floor lies, and a hash index for the few
// cells outside it (a special room far off). Clearing a sparse map touches only its own cells
// and keeps the storage for the next floor.
// Replacing the tile of an existing cell during a walk does not disturb the walk; a cell added
// during a walk is visited when it lies after the walk's position in map order.
// The map keeps each cell's tile type beside its tile, so that a walk that needs only types reads
// a small array instead of every tile: a tile's type is read when it is stored, and a change of
// type in place must be told (TypeChanged).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "levellib/runtime/Object.h"

namespace ossar {

class Tile;

class TileMap {
public:
    // The type answered for a cell without a tile.
    static constexpr int32_t kNoType = -1;

    TileMap();

    Tile* Get(int32_t x, int32_t y) const {
        const size_t at = windowPlace(x, y);
        return at != kOutside ? windowTiles_[at] : index_.Find(key(x, y));
    }
    // The kept type of the tile at (x, y), or kNoType where the map holds none.
    int32_t TypeAt(int32_t x, int32_t y) const {
        const size_t at = windowPlace(x, y);
        if (at != kOutside) return windowKept_[at].type;
        const CellIndex::Slot* slot = index_.SlotOf(key(x, y));
        return slot ? slot->kept.type : kNoType;
    }
    // Whether every tile was stored at its own position (its x and y).
    bool EveryTileOnItsCell() const { return offCellCount_ == 0; }
    // Keeps the new type of a tile changed in place. Only a tile stored at its own position (its x
    // and y) is found: another is left as it was stored.
    void TypeChanged(const Tile& tile);
    // Stores the tile at (x, y), replacing a previous entry.
    void Set(int32_t x, int32_t y, Ref<Tile> tile);
    void Clear();

    bool IsEmpty() const { return columns_.empty(); }
    int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
    int32_t TileCount() const { return static_cast<int32_t>(tiles_.size()); }
    // The number of tiles in the c-th column in ascending x.
    int32_t RowCount(int32_t c) const {
        return static_cast<int32_t>(columns_[static_cast<size_t>(c)].rows.size());
    }
    // The x of the c-th column in ascending x, and the y of its r-th cell in ascending y.
    int32_t ColumnX(int32_t c) const { return columns_[static_cast<size_t>(c)].x; }
    int32_t RowY(int32_t c, int32_t r) const {
        return columns_[static_cast<size_t>(c)].rows[static_cast<size_t>(r)].y;
    }
    // The r-th tile in ascending y of the c-th column in ascending x.
    const Tile& TileAt(int32_t c, int32_t r) const {
        return *tiles_[columns_[static_cast<size_t>(c)].rows[static_cast<size_t>(r)].cell];
    }

    // visit(const Ref<Tile>&) for every tile in map order; the walk holds the visited tile, so a
    // visit may replace it in its cell.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        walk([&visit](const Ref<Tile>& tile) {
            Ref<Tile> held = tile;
            visit(held);
            return false;
        });
    }

    // visit(Tile&) for every tile in map order without holding it: for a visit that neither adds
    // nor replaces tiles.
    template <class Visit>
    void ForEachInPlace(Visit&& visit) const {
        walk([&visit](const Ref<Tile>& tile) {
            visit(*tile);
            return false;
        });
    }

    // The first tile in map order for which test(const Tile&) holds, or null.
    template <class Test>
    Tile* FindFirst(Test&& test) const {
        Tile* found = nullptr;
        walk([&](const Ref<Tile>& tile) {
            if (test(static_cast<const Tile&>(*tile))) found = tile.get();
            return found != nullptr;
        });
        return found;
    }

private:
    // A cell of a column: its y and its number in tiles_.
    struct Row {
        int32_t y;
        uint32_t cell;
    };
    struct Column {
        int32_t x;
        std::vector<Row> rows;
    };
    // What the map keeps of a cell's tile.
    struct Kept {
        int32_t type = kNoType;
        bool offCell = false;
    };
    // A walk's position: the row of a column, by index.
    struct Place {
        size_t column;
        size_t row;
    };

    // The window: kWindowSide columns from kWindowLow, each kWindowSide cells from kWindowLow.
    static constexpr int32_t kWindowLow = -64;
    static constexpr uint32_t kWindowSide = 128;
    static constexpr size_t kOutside = ~size_t{0};
    static constexpr ptrdiff_t kWalkFetchAhead = 8;
    static_assert((kWindowSide & (kWindowSide - 1)) == 0);

    // The offset of a coordinate from the window's low edge; kWindowSide or more outside it.
    static uint32_t windowOffset(int32_t v) {
        return static_cast<uint32_t>(v) - static_cast<uint32_t>(kWindowLow);
    }
    // The place of (x, y) in the window, or kOutside.
    static size_t windowPlace(int32_t x, int32_t y) {
        const uint32_t dx = windowOffset(x);
        const uint32_t dy = windowOffset(y);
        if ((dx | dy) >= kWindowSide) return kOutside;
        return size_t{dx} * kWindowSide + dy;
    }

    static uint64_t key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    // stop(const Ref<Tile>&) for every tile in map order until it answers true. While no cell is
    // added the storage stays where it is; a step that adds cells may move it and the following
    // cells, so the walk then finds its place again by the cell it was on.
    template <class Stop>
    void walk(Stop&& stop) const {
        Place at{0, 0};
        while (at.column < columns_.size()) {
            const int32_t x = columns_[at.column].x;
            const std::vector<Row>& rows = columns_[at.column].rows;
            const Ref<Tile>* const tiles = tiles_.data();
            const uint64_t layout = layout_;
            const Row* const end = rows.data() + rows.size();
            const Row* row = rows.data() + at.row;
            int32_t y = 0;
            for (; row < end; ++row) {
                y = row->y;
                // Tiles lie apart in memory: fetch the one a few cells on.
                if (row + kWalkFetchAhead < end) __builtin_prefetch(tiles[row[kWalkFetchAhead].cell].get());
                if (stop(tiles[row->cell])) return;
                if (layout != layout_) break;
            }
            // The pointers are stale after a break: only the saved cell is read.
            at = row < end ? placeAfter(x, y) : Place{at.column + 1, 0};
        }
    }

    // The place of the first cell after (x, y) in map order.
    Place placeAfter(int32_t x, int32_t y) const;
    // Keeps the type of the tile now stored in a cell and whether it stands off the cell.
    void keep(Kept& kept, const Tile* tile, int32_t x, int32_t y);
    // The number of columns left of x.
    size_t columnsBefore(int32_t x) const;
    // The column of x, added when missing.
    Column& columnAt(int32_t x);
    // Adds the column of x as the at-th column.
    Column& insertColumn(int32_t x, size_t at);
    // Adds the cell to its column and the tile to tiles_; answers the cell's number.
    uint32_t addCell(int32_t x, int32_t y, Ref<Tile>&& tile);
    void setOutsideWindow(int32_t x, int32_t y, Ref<Tile>&& tile);
    std::vector<Row> spareRows();
    // Releases the tiles in cell order.
    void releaseTiles();
    // The tile of a cell number, or null (no such cell, or a cell that holds none).
    const Tile* tileAt(size_t cell) const { return cell < tiles_.size() ? tiles_[cell].get() : nullptr; }

    // Cell keys to tiles and cell numbers by open addressing with linear probing, for the cells
    // outside the window; cells are only added, or all cleared together, so no entry is ever
    // erased alone.
    class CellIndex {
    public:
        struct Slot {
            uint64_t key = 0;
            Tile* tile = nullptr;
            uint32_t cell = 0;
            bool used = false;
            Kept kept = {};
        };

        Tile* Find(uint64_t key) const {
            const Slot* slot = SlotOf(key);
            return slot ? slot->tile : nullptr;
        }
        // The slot of the key, or null.
        const Slot* SlotOf(uint64_t key) const {
            if (slots_.empty()) return nullptr;
            for (size_t i = home(key);; i = (i + 1) & mask_) {
                const Slot& slot = slots_[i];
                if (!slot.used) return nullptr;
                if (slot.key == key) return &slot;
            }
        }
        Slot* SlotOf(uint64_t key) { return const_cast<Slot*>(std::as_const(*this).SlotOf(key)); }
        // Adds a key that is not present; answers its slot.
        Slot& Add(uint64_t key, Tile* tile, uint32_t cell);
        void Clear();
        size_t Size() const { return size_; }

    private:
        size_t home(uint64_t key) const {
            return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
        }
        void grow();

        std::vector<Slot> slots_;
        // The slots in use, so that clearing a sparse index resets only them.
        std::vector<uint32_t> used_;
        size_t mask_ = 0;
        uint32_t shift_ = 64;
        size_t size_ = 0;
    };

    std::vector<Column> columns_;
    // The tiles by cell number.
    std::vector<Ref<Tile>> tiles_;
    // The window's cells: the tile, and the cell number plus one (0: no cell).
    std::vector<Tile*> windowTiles_;
    std::vector<uint32_t> windowCells_;
    std::vector<Kept> windowKept_;
    // The cells whose tile stands off them.
    size_t offCellCount_ = 0;
    CellIndex index_;
    // The column of each x of the window: its index in columns_ plus one (0: no column).
    std::array<uint32_t, kWindowSide> windowColumns_{};
    // The column outside the window that gained the last cell.
    size_t lastColumn_ = 0;
    // Counts the cells added: a walk that sees it change looks its place up again.
    uint64_t layout_ = 0;
    // The emptied rows of cleared columns, kept for their storage.
    std::vector<std::vector<Row>> spare_;
};

}  // namespace ossar
