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

const TileMap::Column& TileMap::ColumnAt(int32_t c) const {
    if (columnOrder_.size() != columns_.size()) {
        columnOrder_.clear();
        for (const auto& [x, column] : columns_) columnOrder_.push_back(&column);
    }
    return *columnOrder_[static_cast<size_t>(c)];
}

}  // namespace ossar
