// A floor's sparse tile store: columns by ascending x, tiles by ascending y within a column.
// Whole-map walks keep that order; a hash index beside it makes a single lookup cheap. The
// columns' nodes come from the block pool, and clearing a sparse map touches only its own cells,
// so a map that is filled and cleared often stays cheap.
// Replacing the tile of an existing cell during a walk does not disturb the walk.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "levellib/runtime/Object.h"

namespace ossar {

class Tile;

class TileMap {
public:
    using Column =
        std::map<int32_t, Ref<Tile>, std::less<int32_t>, PoolAllocator<std::pair<const int32_t, Ref<Tile>>>>;

    Tile* Get(int32_t x, int32_t y) const { return index_.Find(key(x, y)); }
    // Stores the tile at (x, y), replacing a previous entry.
    void Set(int32_t x, int32_t y, Ref<Tile> tile);
    void Clear();

    bool IsEmpty() const { return columns_.empty(); }
    int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
    int32_t TileCount() const { return static_cast<int32_t>(index_.Size()); }
    // The number of tiles in the c-th column in ascending x.
    int32_t RowCount(int32_t c) const { return static_cast<int32_t>(column(c).tiles->size()); }
    // The r-th tile in ascending y of the c-th column in ascending x.
    const Tile& TileAt(int32_t c, int32_t r) const;

    // visit(const Ref<Tile>&) for every tile in map order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [x, column] : columns_)
            for (const auto& [y, tile] : column) {
                Ref<Tile> held = tile;
                visit(held);
            }
    }

    // The first tile in map order for which test(const Tile&) holds, or null.
    template <class Test>
    Tile* FindFirst(Test&& test) const {
        for (const auto& [x, column] : columns_)
            for (const auto& [y, tile] : column)
                if (test(*tile)) return tile.get();
        return nullptr;
    }

private:
    static uint64_t key(int32_t x, int32_t y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
    }

    // A column and its tile slots in ascending y, rebuilt when the column gains a cell (cells are
    // never removed; a replaced tile keeps its slot in the column's node).
    struct IndexedColumn {
        const Column* tiles = nullptr;
        std::vector<const Ref<Tile>*> rows;
    };
    IndexedColumn& column(int32_t c) const;

    // Cell keys to tiles by open addressing with linear probing; cells are only added, or all
    // cleared together, so no entry is ever erased alone.
    class CellIndex {
    public:
        Tile* Find(uint64_t key) const {
            if (slots_.empty()) return nullptr;
            for (size_t i = home(key);; i = (i + 1) & mask_) {
                const Slot& slot = slots_[i];
                if (!slot.used) return nullptr;
                if (slot.key == key) return slot.tile;
            }
        }
        void Put(uint64_t key, Tile* tile);
        void Clear();
        size_t Size() const { return size_; }

    private:
        struct Slot {
            uint64_t key = 0;
            Tile* tile = nullptr;
            bool used = false;
        };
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

    std::map<int32_t, Column, std::less<int32_t>, PoolAllocator<std::pair<const int32_t, Column>>> columns_;
    CellIndex index_;
    mutable std::vector<IndexedColumn> columnOrder_;
};

}  // namespace ossar
