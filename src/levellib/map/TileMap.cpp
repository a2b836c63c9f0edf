#include "levellib/map/TileMap.h"

#include <algorithm>
#include <bit>

#include "levellib/tiles/Tile.h"

namespace ossar {

void TileMap::Set(int32_t x, int32_t y, Ref<Tile> tile) {
    auto [column, added] = columns_.try_emplace(x);
    if (added) columnOrder_.clear();
    index_.Put(key(x, y), tile.get());
    column->second[y] = std::move(tile);
}

void TileMap::Clear() {
    columns_.clear();
    index_.Clear();
    columnOrder_.clear();
}

void TileMap::CellIndex::Put(uint64_t key, Tile* tile) {
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    for (size_t i = home(key);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            slot = Slot{key, tile, true};
            used_.push_back(static_cast<uint32_t>(i));
            ++size_;
            return;
        }
        if (slot.key == key) {
            slot.tile = tile;
            return;
        }
    }
}

void TileMap::CellIndex::Clear() {
    if (size_ == 0) return;
    if (used_.size() * 8 < slots_.size()) {
        for (const uint32_t i : used_) slots_[i] = Slot{};
    } else {
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }
    used_.clear();
    size_ = 0;
}

void TileMap::CellIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = 64u - static_cast<uint32_t>(std::countr_zero(slots_.size()));
    size_ = 0;
    used_.clear();
    for (const Slot& slot : old)
        if (slot.used) Put(slot.key, slot.tile);
}

TileMap::IndexedColumn& TileMap::column(int32_t c) const {
    if (columnOrder_.size() != columns_.size()) {
        columnOrder_.clear();
        for (const auto& [x, tiles] : columns_) columnOrder_.push_back(IndexedColumn{&tiles, {}});
    }
    return columnOrder_[static_cast<size_t>(c)];
}

const Tile& TileMap::TileAt(int32_t c, int32_t r) const {
    IndexedColumn& indexed = column(c);
    if (indexed.rows.size() != indexed.tiles->size()) {
        indexed.rows.clear();
        for (const auto& [y, tile] : *indexed.tiles) indexed.rows.push_back(&tile);
    }
    return **indexed.rows[static_cast<size_t>(r)];
}

}  // namespace ossar
