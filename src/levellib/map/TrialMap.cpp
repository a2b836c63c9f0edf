/*
 * Plays tile placements on a grid of small cells, moving the real change count and random source
 * as real tiles would. Place finds the cell, settles the tileset and steps by the draw plan; a
 * write it cannot follow clears answered_ for good. EndTiles then adds the changes of tearing the
 * tiles down.
 */
#include "levellib/map/TrialMap.h"

#include "levellib/map/ImageDrawPlan.h"
#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"

namespace ossar {

namespace {
constexpr int8_t kNoTrialTile = static_cast<int8_t>(kTileNone);

bool fitsTrialCell(int32_t value) { return value >= kTileNone && value <= INT8_MAX; }
}  // namespace

TrialMap::TrialMap() { cells_.fill(Cell{kNoTrialTile, kNoTrialTile}); }

TrialMap::Cell* TrialMap::cellAt(int32_t x, int32_t y) {
    // A coordinate below kLow wraps to a large unsigned value, so one comparison per axis covers
    // both ends: -33 gives 4294967295 and is refused, -32 gives 0.
    const auto i = static_cast<uint32_t>(x - kLow);
    const auto j = static_cast<uint32_t>(y - kLow);
    if (i >= static_cast<uint32_t>(kSize) || j >= static_cast<uint32_t>(kSize)) return nullptr;
    return &cells_[i * kSize + j];
}

int32_t TrialMap::TypeAt(int32_t x, int32_t y) const {
    const Cell* cell = const_cast<TrialMap*>(this)->cellAt(x, y);
    return cell ? static_cast<int32_t>(cell->type) : static_cast<int32_t>(kTileNone);
}

int32_t TrialMap::newTileset(int32_t type, int32_t x, int32_t y) {
    if (known_.type == type) return known_.tileset;
    const int32_t tileset = Tile::RunDefaultTileset(type);
    // Not remembered, because the next cell may lie on the other side.
    if (tileset == kTilesetByCell) return Tile::DefaultTileset(type, x, y);
    known_ = {type, tileset};
    return tileset;
}

void TrialMap::Place(int32_t x, int32_t y, int32_t type) {
    Cell* cell = cellAt(x, y);
    if (!cell || !fitsTrialCell(type)) {
        answered_ = false;
        return;
    }
    const bool replaces = cell->type != kNoTrialTile;
    // Placing the same type again costs no draw and no change.
    if (replaces && cell->type == type) return;
    // A replacing tile keeps the tileset of the tile before it.
    const int32_t tileset = replaces ? cell->tileset : newTileset(type, x, y);
    const ImageDrawPlan* plan = ImageDrawPlanFor(type, tileset);
    if (!plan || !fitsTrialCell(tileset) || (replaces && type == kTileCorridorDirt)) {
        answered_ = false;
        return;
    }
    // The tile before it ends (one change), the new one is made (one more).
    CountNewTile(levelState(), type, replaces ? 2 : 1);
    StepByImageDrawPlan(*plan);
    // A replacement leaves the number of standing tiles as it was, and EndTiles counts one end for
    // each of those.
    if (!replaces) ++tiles_;
    *cell = Cell{static_cast<int8_t>(type), static_cast<int8_t>(tileset)};
}

void TrialMap::EndTiles() const {
    int32_t& count = levelState().tileChangeCount;
    count = static_cast<int32_t>(static_cast<uint32_t>(count) + static_cast<uint32_t>(tiles_));
}

}  // namespace ossar
