#include "levellib/map/TileMap.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "levellib/tiles/Tile.h"

namespace ossar {

void TileMap::Set(int32_t x, int32_t y, Ref<Tile> tile) {
    CellIndex::Slot* slot = index_.SlotOf(key(x, y));
    if (!slot) return addCell(x, y, std::move(tile));
    slot->tile = tile.get();
    tiles_[slot->cell] = std::move(tile);
}

void TileMap::addCell(int32_t x, int32_t y, Ref<Tile> tile) {
    const auto cell = static_cast<uint32_t>(tiles_.size());
    Tile* const stored = tile.get();
    std::vector<Row>& rows = columnAt(x).rows;
    if (rows.empty() || rows.back().y < y) {
        rows.push_back(Row{y, cell});
    } else {
        rows.insert(std::partition_point(rows.begin(), rows.end(), [y](const Row& r) { return r.y < y; }),
                    Row{y, cell});
    }
    tiles_.push_back(std::move(tile));
    index_.Add(key(x, y), stored, cell);
    ++layout_;
}

void TileMap::Clear() {
    for (Column& column : columns_) {
        column.rows.clear();
        spare_.push_back(std::move(column.rows));
    }
    columns_.clear();
    tiles_.clear();
    index_.Clear();
    ++layout_;
}

size_t TileMap::columnsBefore(int32_t x) const {
    const auto column =
        std::partition_point(columns_.begin(), columns_.end(), [x](const Column& c) { return c.x < x; });
    return static_cast<size_t>(column - columns_.begin());
}

TileMap::Column& TileMap::columnAt(int32_t x) {
    if (lastColumn_ < columns_.size() && columns_[lastColumn_].x == x) return columns_[lastColumn_];
    lastColumn_ = columnsBefore(x);
    if (lastColumn_ < columns_.size() && columns_[lastColumn_].x == x) return columns_[lastColumn_];
    return *columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(lastColumn_),
                            Column{x, spareRows()});
}

std::vector<TileMap::Row> TileMap::spareRows() {
    if (spare_.empty()) return {};
    std::vector<Row> rows = std::move(spare_.back());
    spare_.pop_back();
    return rows;
}

TileMap::Place TileMap::placeAfter(int32_t x, int32_t y) const {
    const size_t c = columnsBefore(x);
    if (c == columns_.size() || columns_[c].x != x) return Place{c, 0};
    const std::vector<Row>& rows = columns_[c].rows;
    const auto row = std::partition_point(rows.begin(), rows.end(), [y](const Row& r) { return r.y <= y; });
    return Place{c, static_cast<size_t>(row - rows.begin())};
}

void TileMap::CellIndex::Add(uint64_t key, Tile* tile, uint32_t cell) {
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    size_t i = home(key);
    while (slots_[i].used) i = (i + 1) & mask_;
    slots_[i] = Slot{key, tile, cell, true};
    used_.push_back(static_cast<uint32_t>(i));
    ++size_;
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
        if (slot.used) Add(slot.key, slot.tile, slot.cell);
}

}  // namespace ossar
