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

int64_t kindOf(int32_t type, bool cracked) { return int64_t{type} * 2 + (cracked ? 1 : 0); }

// Tries cells until accepts(c, r) holds for the c-th column and its r-th cell; returns that cell.
// In a column where mayAccept(c) is false no cell is accepted: its row draw is only stepped over.
template <class Columns, class MayAccept, class Accepts>
const Tile& search(const Columns& columns, MayAccept&& mayAccept, Accepts&& accepts) {
    SearchBound bound(u"GetRandomTileOfType", randomTileSearchLimit());
    if (columns.IsEmpty()) throw SearchBoundError(u"GetRandomTileOfType on an empty map", 0);
    DrawRun draws;
    const int32_t lastColumn = columns.ColumnCount() - 1;
    for (;;) {
        bound.Try();
        const int32_t c = draws.IntInRange(0, lastColumn);
        if (!mayAccept(c)) {
            draws.Skip(0, columns.RowCount(c) - 1);
            continue;
        }
        const int32_t r = draws.IntInRange(0, columns.RowCount(c) - 1);
        if (accepts(c, r)) return columns.TileAt(c, r);
    }
}

template <class Columns>
const Tile& searchTiles(const Columns& columns, int32_t type, bool refuseCracked) {
    return search(
        columns, [](int32_t) { return true; },
        [&](int32_t c, int32_t r) { return accepted(columns.TileAt(c, r), type, refuseCracked); });
}
}  // namespace

const Tile& PickRandomTile(const TileMap& map, int32_t type, bool refuseCracked) {
    return searchTiles(map, type, refuseCracked);
}

const Tile& RandomTilePicker::Pick(int32_t type, bool refuseCracked) {
    if (floor_.tileMap.TileCount() != tileCount_ || floor_.tileChangeCount != tileChanges_) takeLayout();
    if (type == kTileAnyWallButCorridorDirt) return searchTiles(*this, type, refuseCracked);
    // A cell is taken when its kind is the type's, or either kind of the type when cracks count.
    const int64_t wanted = kindOf(type, false);
    const int64_t mask = refuseCracked ? ~int64_t{0} : ~int64_t{1};
    const std::vector<uint8_t>& holding = columnsHolding(wanted, mask);
    return search(
        *this, [&](int32_t c) { return holding[static_cast<std::size_t>(c)] != 0; },
        [&](int32_t c, int32_t r) { return (kinds_[indexOf(c, r)] & mask) == wanted; });
}

const std::vector<uint8_t>& RandomTilePicker::columnsHolding(int64_t wanted, int64_t mask) {
    for (const KindColumns& known : kindColumns_)
        if (known.wanted == wanted && known.mask == mask) return known.holding;
    KindColumns& made = kindColumns_.emplace_back(KindColumns{wanted, mask, {}});
    for (int32_t c = 0; c < ColumnCount(); ++c) {
        bool any = false;
        for (std::size_t i = indexOf(c, 0); i < indexOf(c, RowCount(c)) && !any; ++i)
            any = (kinds_[i] & mask) == wanted;
        made.holding.push_back(any ? 1 : 0);
    }
    return made.holding;
}

const Tile& RandomTilePicker::TileAt(int32_t c, int32_t r) const {
    const Cell& cell = cells_[indexOf(c, r)];
    return *floor_.tileMap.Get(cell.x, cell.y);
}

void RandomTilePicker::takeLayout() {
    columnStarts_.assign(1, 0);
    cells_.clear();
    kinds_.clear();
    kindColumns_.clear();
    floor_.tileMap.FindFirst([&](const Tile& tile) {
        if (!cells_.empty() && cells_.back().x != tile.x)
            columnStarts_.push_back(static_cast<uint32_t>(cells_.size()));
        cells_.push_back(Cell{tile.x, tile.y});
        kinds_.push_back(kindOf(tile.type, tile.cracked));
        return false;
    });
    if (!cells_.empty()) columnStarts_.push_back(static_cast<uint32_t>(cells_.size()));
    tileCount_ = floor_.tileMap.TileCount();
    tileChanges_ = floor_.tileChangeCount;
}

}  // namespace ossar
