/*
 * Keeps the ordered columns, the dense window and the hash index of the tile store in step. Set
 * looks a cell up first in the window, or in the index when it lies outside, and replaces its tile
 * there; a new cell goes through addCell, which also enters it in its column. The lookups hold raw
 * pointers, while tiles_ owns the tiles, so each change must update both. layout_ tells a running
 * walk that storage may have moved.
 */
#include "levellib/map/TileMap.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "levellib/tiles/Tile.h"

namespace ossar {

// The header only declares Tile and so repeats the constant; this check keeps an empty cell's
// answer equal to kTileNone.
static_assert(TileMap::kNoType == kTileNone);

TileMap::TileMap()
    : windowTiles_(size_t{kWindowSide} * kWindowSide),
      windowCells_(windowTiles_.size()),
      windowKept_(windowTiles_.size()) {}

// Replacing keeps the cell number and leaves layout_ alone, which is why a walk can go on
// undisturbed.
void TileMap::Set(int32_t x, int32_t y, Ref<Tile> tile) {
    const size_t at = windowPlace(x, y);
    if (at == kOutside) return setOutsideWindow(x, y, std::move(tile));
    // The raw pointer and the kept type are taken before the move below empties tile.
    windowTiles_[at] = tile.get();
    keep(windowKept_[at], tile.get(), x, y);
    // Numbers are stored plus one so that 0 can mean no cell: a stored 1 is cell 0.
    if (const uint32_t cell = windowCells_[at]) {
        tiles_[cell - 1] = std::move(tile);
        return;
    }
    windowCells_[at] = addCell(x, y, std::move(tile)) + 1;
}

void TileMap::setOutsideWindow(int32_t x, int32_t y, Ref<Tile>&& tile) {
    if (CellIndex::Slot* slot = index_.SlotOf(key(x, y))) {
        slot->tile = tile.get();
        keep(slot->kept, slot->tile, x, y);
        tiles_[slot->cell] = std::move(tile);
        return;
    }
    // Saved first because addCell takes the tile over, and the order in which arguments are
    // evaluated is not fixed.
    Tile* const stored = tile.get();
    keep(index_.Add(key(x, y), stored, addCell(x, y, std::move(tile))).kept, stored, x, y);
}

// Takes the cell's old share out of the count before adding the new one. A null tile counts as off
// its cell.
void TileMap::keep(Kept& kept, const Tile* tile, int32_t x, int32_t y) {
    const bool offCell = !tile || tile->x != x || tile->y != y;
    offCellCount_ = offCellCount_ - (kept.offCell ? 1 : 0) + (offCell ? 1 : 0);
    kept = Kept{tile ? tile->type : kNoType, offCell};
}

void TileMap::TypeChanged(const Tile& tile) {
    const size_t at = windowPlace(tile.x, tile.y);
    if (at != kOutside) {
        // Comparing pointers keeps a tile that is not stored here from changing the type kept for
        // the one that is.
        if (windowTiles_[at] == &tile) windowKept_[at].type = tile.type;
        return;
    }
    CellIndex::Slot* slot = index_.SlotOf(key(tile.x, tile.y));
    if (slot && slot->tile == &tile) slot->kept.type = tile.type;
}

// The caller must have found that the cell does not exist. Ascending y appends without a search;
// adding 5 between rows 3 and 7 inserts at index 1.
uint32_t TileMap::addCell(int32_t x, int32_t y, Ref<Tile>&& tile) {
    const auto cell = static_cast<uint32_t>(tiles_.size());
    std::vector<Row>& rows = columnAt(x).rows;
    // The row is written in place, field by field: a whole row built aside and copied in is read
    // back at once from its two halves, which stalls the copy.
    Row& row = rows.empty() || rows.back().y < y
                   ? rows.emplace_back()
                   : *rows.emplace(std::partition_point(rows.begin(), rows.end(),
                                                        [y](const Row& r) { return r.y < y; }));
    row.y = y;
    row.cell = cell;
    tiles_.push_back(std::move(tile));
    ++layout_;
    return cell;
}

// The rows name the window places in use, so those places are reset before the rows are emptied.
void TileMap::Clear() {
    for (Column& column : columns_) {
        for (const Row& row : column.rows) {
            const size_t at = windowPlace(column.x, row.y);
            if (at == kOutside) continue;
            windowTiles_[at] = nullptr;
            windowCells_[at] = 0;
            windowKept_[at] = Kept{};
        }
        column.rows.clear();
        // The cleared vector keeps its capacity, which spareRows later hands to a new column.
        spare_.push_back(std::move(column.rows));
    }
    columns_.clear();
    windowColumns_.fill(0);
    releaseTiles();
    index_.Clear();
    offCellCount_ = 0;
    ++layout_;
}

namespace {
// The distances ahead at which a release fetches a tile, then the count of its image.
constexpr size_t kTileAhead = 16;
// Smaller than kTileAhead because the image pointer is read from the tile itself: tile 28 is
// fetched at step 12, its image count at step 20.
constexpr size_t kImageAhead = 8;
}  // namespace

void TileMap::releaseTiles() {
    // Tiles lie far apart in memory and most releases are the last reference: each tile, and then
    // the count of its image, is fetched some releases ahead.
    const size_t count = tiles_.size();
    for (size_t i = 0; i < count; ++i) {
        if (const Tile* ahead = tileAt(i + kTileAhead)) ahead->PrefetchForRelease();
        if (const Tile* ahead = tileAt(i + kImageAhead)) ahead->PrefetchImageCount();
        tiles_[i].reset();
    }
    tiles_.clear();
}

size_t TileMap::columnsBefore(int32_t x) const {
    const auto column =
        std::partition_point(columns_.begin(), columns_.end(), [x](const Column& c) { return c.x < x; });
    return static_cast<size_t>(column - columns_.begin());
}

// lastColumn_ is only a hint, since insertions can shift columns; its x is checked before use.
TileMap::Column& TileMap::columnAt(int32_t x) {
    const uint32_t dx = windowOffset(x);
    if (dx < kWindowSide) {
        if (const uint32_t column = windowColumns_[dx]) return columns_[column - 1];
        return insertColumn(x, columnsBefore(x));
    }
    if (lastColumn_ < columns_.size() && columns_[lastColumn_].x == x) return columns_[lastColumn_];
    lastColumn_ = columnsBefore(x);
    if (lastColumn_ < columns_.size() && columns_[lastColumn_].x == x) return columns_[lastColumn_];
    return insertColumn(x, lastColumn_);
}

TileMap::Column& TileMap::insertColumn(int32_t x, size_t at) {
    // Without a branch, so that the compiler does the whole table in a few vector steps.
    const auto before = static_cast<uint32_t>(at);
    // Entries hold index plus one, so a value above at marks a column that moves right. With at =
    // 2, a 3 becomes 4, while 2 and 0 stay. The new column's own entry must be written afterwards,
    // or it would be raised too.
    for (uint32_t& column : windowColumns_) column += column > before ? 1u : 0u;
    const uint32_t dx = windowOffset(x);
    if (dx < kWindowSide) windowColumns_[dx] = static_cast<uint32_t>(at) + 1;
    return *columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(at), Column{x, spareRows()});
}

std::vector<TileMap::Row> TileMap::spareRows() {
    if (spare_.empty()) return {};
    std::vector<Row> rows = std::move(spare_.back());
    spare_.pop_back();
    return rows;
}

// A missing column gives the start of the next one. A row equal to the column's size is valid too:
// the walk then moves to the following column.
TileMap::Place TileMap::placeAfter(int32_t x, int32_t y) const {
    const size_t c = columnsBefore(x);
    if (c == columns_.size() || columns_[c].x != x) return Place{c, 0};
    const std::vector<Row>& rows = columns_[c].rows;
    const auto row = std::partition_point(rows.begin(), rows.end(), [y](const Row& r) { return r.y <= y; });
    return Place{c, static_cast<size_t>(row - rows.begin())};
}

TileMap::CellIndex::Slot& TileMap::CellIndex::Add(uint64_t key, Tile* tile, uint32_t cell) {
    // Keeps at least a quarter of the slots free, so probing always ends: 64 slots take 48 keys,
    // and the 49th doubles the table. The first Add grows from empty.
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    size_t i = home(key);
    while (slots_[i].used) i = (i + 1) & mask_;
    slots_[i] = Slot{key, tile, cell, true};
    used_.push_back(static_cast<uint32_t>(i));
    ++size_;
    return slots_[i];
}

void TileMap::CellIndex::Clear() {
    if (size_ == 0) return;
    // Resets single slots only below one eighth use: with 512 slots, 63 used are reset one by one,
    // 64 cause a full fill.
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
    // The size stays a power of two, so the hash's top bits give the home slot: 64 slots give a
    // shift of 58, leaving 6 bits.
    shift_ = 64u - static_cast<uint32_t>(std::countr_zero(slots_.size()));
    size_ = 0;
    used_.clear();
    for (const Slot& slot : old)
        if (slot.used) Add(slot.key, slot.tile, slot.cell).kept = slot.kept;
}

}  // namespace ossar
