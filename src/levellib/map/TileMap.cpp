#include "levellib/map/TileMap.h"

#include "levellib/tiles/Tile.h"

namespace ossar {

void TileMap::Set(int32_t x, int32_t y, Ref<Tile> tile) {
    auto [column, added] = columns_.try_emplace(x);
    if (added) columnOrder_.clear();
    index_[key(x, y)] = tile.get();
    column->second[y] = std::move(tile);
}

void TileMap::Clear() {
    columns_.clear();
    index_.clear();
    columnOrder_.clear();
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
