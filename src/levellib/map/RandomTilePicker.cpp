/*
 * Picks tiles by drawing a column and then a row until the tile there is accepted, either on the
 * map itself or on a flat copy of its layout with one acceptance table per kind. The picker
 * refreshes that copy before a pick, then searches on a local seed if nobody observes the draws,
 * or draw by draw otherwise. Both ways must consume the same generator steps, since later random
 * results depend on where the shared generator is left. Cell indices, tables and marks belong to
 * one layout and are dropped together when it is taken again.
 */
#include "levellib/map/RandomTilePicker.h"

#include <bit>

#include "levellib/map/Level.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr const char16_t* kSearchName = u"GetRandomTileOfType";

bool accepted(const Tile& tile, int32_t type, bool refuseCracked) {
    if (refuseCracked && tile.cracked) return false;
    if (type == kTileAnyWallButCorridorDirt)
        return tile.type != kTileCorridorDirt && tile.IsWall(false, false);
    return tile.type == type;
}

// Tries cells until accepts(c, r) holds for the c-th column and its r-th cell; returns that cell.
// In a column where mayAccept(c) is false no cell is accepted: its row draw is only stepped over.
template <class Columns, class MayAccept, class Accepts>
auto& search(const Columns& columns, MayAccept&& mayAccept, Accepts&& accepts) {
    SearchBound bound(kSearchName, randomTileSearchLimit());
    // An empty map has no column to draw, so it is reported before the generator is touched.
    if (columns.IsEmpty()) throw SearchBoundError(u"GetRandomTileOfType on an empty map", 0);
    DrawRun draws;
    const int32_t lastColumn = columns.ColumnCount() - 1;
    for (;;) {
        bound.Try();
        const int32_t c = draws.IntInRange(0, lastColumn);
        if (!mayAccept(c)) {
            // The row draw still has to be accounted for, or the next try would start one
            // generator step early and pick another tile.
            draws.Skip(0, columns.RowCount(c) - 1);
            continue;
        }
        const int32_t r = draws.IntInRange(0, columns.RowCount(c) - 1);
        if (accepts(c, r)) return columns.TileAt(c, r);
    }
}

template <class Columns>
auto& searchTiles(const Columns& columns, int32_t type, bool refuseCracked) {
    return search(
        columns, [](int32_t) { return true; },
        [&](int32_t c, int32_t r) { return accepted(columns.TileAt(c, r), type, refuseCracked); });
}

// From one try's column step to the next try's, and to the try a round of four on.
constexpr std::size_t kLanes = 4;
constexpr LcgSteps kTwoSteps = lcgStepsOf(2);
// A round is four tries of two steps each, so a lane jumps eight steps to reach its column step in
// the next round.
constexpr LcgSteps kRoundOfTries = lcgStepsOf(2 * kLanes);
static_assert(kTwoSteps(12345u) == lcgNext(lcgNext(12345u)));

// The integer a 24-bit draw gives for [0, count - 1] when count is at most 2^24 + 1 (exact).
std::size_t belowCount(uint32_t draw, uint64_t count) { return (draw * count) >> 24; }
}  // namespace

const Tile& PickRandomTile(const TileMap& map, int32_t type, bool refuseCracked) {
    return searchTiles(map, type, refuseCracked);
}

Tile& RandomTilePicker::Pick(int32_t type, bool refuseCracked) {
    followLayout();
    // Cleared before the search, so a search that throws, or a pick of any wall, leaves no earlier
    // pick for MarkLastPick to mark.
    lastKind_ = kNoKind;
    if (type == kTileAnyWallButCorridorDirt) return searchTiles(*this, type, refuseCracked);
    const std::size_t k = kindIndex(type, refuseCracked);
    // The reference is taken only after kindIndex, which may append to kinds_ and move its
    // elements.
    const KindCells& kind = kinds_[k];
    lastCell_ = searchesQuietly() ? searchQuietly(kind) : searchDrawByDraw(kind);
    lastKind_ = k;
    return *tiles_[lastCell_];
}

std::size_t RandomTilePicker::searchDrawByDraw(const KindCells& kind) const {
    std::size_t cell = 0;
    search(
        *this, [&](int32_t c) { return kind.Holds(static_cast<std::size_t>(c)); },
        [&](int32_t c, int32_t r) {
            // The search returns a tile, but marks and tables need its index, so the index is kept
            // here; the last one stored is the accepted one.
            cell = indexOf(c, r);
            return kind.taken[cell] != 0;
        });
    return cell;
}

std::size_t RandomTilePicker::searchQuietly(const KindCells& kind) const {
    RandomState& state = randomState();
    const int64_t limit = randomTileSearchLimit();
    if (limit < 1) throw SearchBoundError(kSearchName, limit);
    uint32_t seed = firstStepFrom(state);
    const std::size_t cell = tryCells(kind, seed, limit);
    // The seed is written back before the bound is reported, so a failed search also leaves the
    // generator after all its tries. The saved seed is used up at the same time.
    state.randomSeed = static_cast<int32_t>(seed);
    state.savedRandomSeed = -1;
    if (cell == kNoCell) throw SearchBoundError(kSearchName, limit);
    return cell;
}

std::size_t RandomTilePicker::tryCells(const KindCells& kind, uint32_t& seed, int64_t limit) {
    if (limit < 1) return kNoCell;
    const KindColumn* columns = kind.columns.data();
    const uint8_t* taken = kind.taken.data();
    const uint64_t columnCount = kind.columns.size();
    // The cell a try reads, from its column step (a refused column reads the refused cell).
    const auto cellOf = [&](uint32_t columnStep) {
        // The top 24 bits of a step are scaled to the range: with 3 columns, a draw of 2^23 gives
        // column 1. A column without the kind has one row, so its row is 0 and it reads the
        // refused cell.
        const KindColumn& column = columns[belowCount(columnStep >> 8, columnCount)];
        return column.start + belowCount(lcgNext(columnStep) >> 8, column.rows);
    };
    // Tries run in rounds of four side by side, without a branch per try: whether a try takes
    // its cell is as good as a coin toss, and a mispredicted branch costs more than the try.
    // Each lane's column step moves on by four tries per round.
    std::array<uint32_t, kLanes> steps{};
    // Lane 0 holds the column step of the first try, and each further lane is one try, or two
    // steps, ahead. The row step is derived from the column step when needed.
    steps[0] = lcgNext(seed);
    for (std::size_t j = 1; j < kLanes; ++j) steps[j] = kTwoSteps(steps[j - 1]);
    for (int64_t triesLeft = limit;; triesLeft -= kLanes) {
        unsigned takenLanes = 0;
        // Each lane sets its own bit of takenLanes. The mask with kTaken is needed because a
        // kMarked bit would land on the next lane's bit.
        for (std::size_t j = 0; j < kLanes; ++j)
            takenLanes |= static_cast<unsigned>(taken[cellOf(steps[j])] & kTaken) << j;
        // Lanes beyond the limit are ignored: with a limit of 6 the second round has 2 tries left,
        // and the mask 3 keeps lanes 0 and 1.
        if (triesLeft < static_cast<int64_t>(kLanes)) takenLanes &= (1u << triesLeft) - 1;
        if (takenLanes != 0) {
            // The lowest set bit is the earliest successful try. Later lanes are discarded, and
            // the seed is set to that try's row step, just where a search of one try at a time
            // would stop.
            const uint32_t columnStep = steps[static_cast<std::size_t>(std::countr_zero(takenLanes))];
            seed = lcgNext(columnStep);
            return cellOf(columnStep);
        }
        if (triesLeft <= static_cast<int64_t>(kLanes)) {
            // The seed ends on the row step of the last permitted try, not at the end of the
            // round.
            seed = lcgNext(steps[static_cast<std::size_t>(triesLeft - 1)]);
            return kNoCell;
        }
        for (uint32_t& step : steps) step = kRoundOfTries(step);
    }
}

void RandomTilePicker::PickEitherRepeatedly(int32_t count, const std::array<int32_t, 2>& types,
                                            bool refuseCracked,
                                            const std::function<void(Tile&)>& onUnmarked) {
    for (int32_t made = 0; made < count;) {
        // Repeated on each turn because onUnmarked may have changed the map, which makes the cell
        // indices and kind tables stale.
        followLayout();
        if (!quietlyPickable(types)) {
            Tile& tile = Pick(types[static_cast<std::size_t>(RandomIntInRange(0, 1))], refuseCracked);
            ++made;
            if (!LastPickMarked()) onUnmarked(tile);
            continue;
        }
        const std::array<std::size_t, 2> kinds = {kindIndex(types[0], refuseCracked),
                                                  kindIndex(types[1], refuseCracked)};
        // The result includes marked picks passed over on the way: with 5 to make and the third
        // one unmarked, it is 3 and 2 remain. If the rest were all marked, lastKind_ is kNoKind
        // and nothing is handed over.
        made += pickUntilUnmarked(count - made, kinds);
        if (lastKind_ != kNoKind) onUnmarked(*tiles_[lastCell_]);
    }
}

bool RandomTilePicker::searchesQuietly() const {
    constexpr std::size_t kExactCount = (std::size_t{1} << 24) + 1;
    // No column has more rows than the map has tiles, and there are no more columns than tiles, so
    // this one size check covers every range drawn. An empty map goes to the other search, which
    // reports it.
    return !randomState().observer && !tiles_.empty() && tiles_.size() <= kExactCount;
}

bool RandomTilePicker::quietlyPickable(const std::array<int32_t, 2>& types) const {
    return searchesQuietly() && types[0] != kTileAnyWallButCorridorDirt &&
           types[1] != kTileAnyWallButCorridorDirt;
}

uint32_t RandomTilePicker::firstStepFrom(const RandomState& state) {
    // A pending saved seed is used on the first step only.
    return static_cast<uint32_t>(state.savedRandomSeed != -1 ? state.savedRandomSeed : state.randomSeed);
}

int32_t RandomTilePicker::pickUntilUnmarked(int32_t count, const std::array<std::size_t, 2>& kinds) {
    RandomState& state = randomState();
    const int64_t limit = randomTileSearchLimit();
    uint32_t seed = firstStepFrom(state);
    const auto writeBack = [&] {
        state.randomSeed = static_cast<int32_t>(seed);
        state.savedRandomSeed = -1;
    };
    lastKind_ = kNoKind;
    for (int32_t made = 0; made < count;) {
        // The kind: RandomIntInRange(0, 1), the top bit of the step.
        seed = lcgNext(seed);
        // This step comes before the tries and is not counted against the limit, which applies to
        // each pick separately.
        const std::size_t k = kinds[seed >> 31];
        const std::size_t cell = limit < 1 ? kNoCell : tryCells(kinds_[k], seed, limit);
        if (cell == kNoCell) {
            writeBack();
            throw SearchBoundError(kSearchName, limit);
        }
        ++made;
        // A marked pick counts toward the total but needs no callback, so the loop goes on with
        // the local seed.
        if ((kinds_[k].taken[cell] & kMarked) != 0) continue;
        lastKind_ = k;
        lastCell_ = cell;
        // The run stops here with the shared generator up to date, because the callback may draw
        // from it.
        writeBack();
        return made;
    }
    writeBack();
    return count;
}

std::size_t RandomTilePicker::kindIndex(int32_t type, bool refuseCracked) {
    for (std::size_t k = 0; k < kinds_.size(); ++k)
        if (kinds_[k].type == type && kinds_[k].refuseCracked == refuseCracked) return k;
    return listKind(type, refuseCracked);
}

std::size_t RandomTilePicker::listKind(int32_t type, bool refuseCracked) {
    KindCells& made = kinds_.emplace_back(KindCells{type, refuseCracked, {}, {}});
    made.taken.reserve(tiles_.size() + 1);
    for (const Tile* tile : tiles_) made.taken.push_back(accepted(*tile, type, refuseCracked) ? kTaken : 0);
    // This extra entry past the last tile is the refused cell. It must stay 0, since columns
    // without the kind point to it.
    made.taken.push_back(0);
    for (int32_t c = 0; c < ColumnCount(); ++c) {
        const uint32_t start = columnStarts_[static_cast<std::size_t>(c)];
        bool any = false;
        // One accepted cell settles the column, so the scan stops at the first.
        for (std::size_t i = start; i < indexOf(c, RowCount(c)) && !any; ++i) any = made.taken[i] != 0;
        made.columns.push_back(any ? KindColumn{start, static_cast<uint32_t>(RowCount(c))}
                                   : KindColumn{made.refused(), 1});
    }
    return kinds_.size() - 1;
}

void RandomTilePicker::followLayout() {
    // Both values are compared because a tile replaced in its cell changes only the second.
    // tileCount_ starts at -1, so the first use takes the layout.
    if (floor_.tileMap.TileCount() != tileCount_ || floor_.tileChangeCount != tileChanges_) takeLayout();
}

void RandomTilePicker::takeLayout() {
    columnStarts_.assign(1, 0);
    tiles_.clear();
    kinds_.clear();
    lastKind_ = kNoKind;
    // The walk shows the map's tiles as const; the map hands them out mutable (Get).
    floor_.tileMap.FindFirst([&](const Tile& tile) {
        // A change of x starts a new column, which relies on the walk finishing one column before
        // the next. The start of the new column is also the end of the previous one.
        if (!tiles_.empty() && tiles_.back()->x != tile.x)
            columnStarts_.push_back(static_cast<uint32_t>(tiles_.size()));
        tiles_.push_back(const_cast<Tile*>(&tile));
        return false;
    });
    // Closes the last column: columns of 3 and 2 tiles give 0, 3, 5. An empty map keeps only the
    // leading 0, so ColumnCount is 0.
    if (!tiles_.empty()) columnStarts_.push_back(static_cast<uint32_t>(tiles_.size()));
    tileCount_ = floor_.tileMap.TileCount();
    tileChanges_ = floor_.tileChangeCount;
}

}  // namespace ossar
