#include "levellib/map/RandomTilePicker.h"

#include "levellib/map/Level.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
bool accepted(const Tile& tile, int32_t type, bool refuseCracked) {
    if (refuseCracked && tile.cracked) return false;
    if (type == kTileAnyWallButCorridorDirt)
        return tile.type != kTileCorridorDirt && tile.IsWall(false, false);
    return tile.type == type;
}

template <class Columns>
const Tile& search(const Columns& columns, int32_t type, bool refuseCracked) {
    SearchBound bound(u"GetRandomTileOfType", randomTileSearchLimit());
    if (columns.IsEmpty()) throw SearchBoundError(u"GetRandomTileOfType on an empty map", 0);
    for (;;) {
        bound.Try();
        const int32_t c = RandomIntInRange(0, columns.ColumnCount() - 1);
        const int32_t r = RandomIntInRange(0, columns.RowCount(c) - 1);
        const Tile& tile = columns.TileAt(c, r);
        if (accepted(tile, type, refuseCracked)) return tile;
    }
}
}  // namespace

const Tile& PickRandomTile(const TileMap& map, int32_t type, bool refuseCracked) {
    return search(map, type, refuseCracked);
}

const Tile& RandomTilePicker::Pick(int32_t type, bool refuseCracked) {
    if (map_.TileCount() != tileCount_) takeLayout();
    return search(*this, type, refuseCracked);
}

const Tile& RandomTilePicker::TileAt(int32_t c, int32_t r) const {
    // By position, so that a tile replaced in its cell since the layout was taken is the one read.
    const Cell& cell = cells_[columnStarts_[static_cast<size_t>(c)] + static_cast<uint32_t>(r)];
    return *map_.Get(cell.x, cell.y);
}

void RandomTilePicker::takeLayout() {
    columnStarts_.assign(1, 0);
    cells_.clear();
    map_.FindFirst([&](const Tile& tile) {
        if (!cells_.empty() && cells_.back().x != tile.x)
            columnStarts_.push_back(static_cast<uint32_t>(cells_.size()));
        cells_.push_back(Cell{tile.x, tile.y});
        return false;
    });
    if (!cells_.empty()) columnStarts_.push_back(static_cast<uint32_t>(cells_.size()));
    tileCount_ = map_.TileCount();
}

}  // namespace ossar
