// Random picks of a tile of a type: a uniform column of the map, then a uniform tile of that
// column, until one is accepted. A loop that picks many times keeps a picker, which takes the
// map's column layout once (again whenever a tile is made) and, per kind of tile asked, which
// cells and columns hold that kind; a try then costs its two generator steps, two range
// reductions and two loads, and no branch of its own. The draws and the tiles picked are those of a search on
// the map. A caller that asks the same question about a picked tile again and again (is a light near?) may
// mark the cell and read the mark on the next pick of it; a loop of picks of either of two kinds runs on one
// copy of the generator and hands over only the tiles picked unmarked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ossar {

class Tile;
class TileMap;
struct LevelState;
struct RandomState;

// The search on the map itself; throws SearchBoundError on an empty map or when the search
// bound is used up.
const Tile& PickRandomTile(const TileMap& map, int32_t type, bool refuseCracked);

class RandomTilePicker {
public:
    // The floor must outlive the picker. New cells and tiles replaced in their cells are noticed
    // (every new tile counts a tile change); a tile must not change its type or crack in place
    // while the picker is used (adding torches is fine).
    explicit RandomTilePicker(const LevelState& floor) : floor_(floor) {}

    // The map's tile picked (mutable, as the map hands out its tiles).
    Tile& Pick(int32_t type, bool refuseCracked);

    // The mark of the last tile picked, for the kind it was picked as; marks are kept until the
    // map's layout is taken again (a new cell or tile). Picks of kTileAnyWallButCorridorDirt
    // are never marked.
    bool LastPickMarked() const {
        return lastKind_ != kNoKind && (kinds_[lastKind_].taken[lastCell_] & kMarked) != 0;
    }
    void MarkLastPick() {
        if (lastKind_ != kNoKind) kinds_[lastKind_].taken[lastCell_] |= kMarked;
    }

    // `count` picks, each of the kind (0: the first type) that RandomIntInRange(0, 1) draws just
    // before it: the draws and picks of that loop of Pick calls. A tile picked unmarked is handed
    // to onUnmarked as the last pick, with the generator as the pick left it; onUnmarked may mark
    // it, draw, add torches or change the map.
    void PickEitherRepeatedly(int32_t count, const std::array<int32_t, 2>& types, bool refuseCracked,
                              const std::function<void(Tile&)>& onUnmarked);

    // The map's columns as the search reads them.
    bool IsEmpty() const { return tiles_.empty(); }
    int32_t ColumnCount() const { return static_cast<int32_t>(columnStarts_.size()) - 1; }
    int32_t RowCount(int32_t c) const {
        return static_cast<int32_t>(columnStarts_[static_cast<std::size_t>(c) + 1] -
                                    columnStarts_[static_cast<std::size_t>(c)]);
    }
    Tile& TileAt(int32_t c, int32_t r) const { return *tiles_[indexOf(c, r)]; }

private:
    // A column as one kind sees it: where its cells start and its row count. A column without a
    // cell of the kind reads as one row at the refused cell past the last, so that a try takes
    // the same steps in every column and only its outcome decides.
    struct KindColumn {
        uint32_t start;
        uint32_t rows;
    };
    struct KindCells {
        int32_t type;
        bool refuseCracked;
        std::vector<KindColumn> columns;
        std::vector<uint8_t> taken;  // per cell, kTaken (and kMarked) when its tile is of the kind;
                                     // then a refused 0
        uint32_t refused() const { return static_cast<uint32_t>(taken.size() - 1); }
        bool Holds(std::size_t c) const { return columns[c].start != refused(); }
    };

    static constexpr uint8_t kTaken = 1;
    static constexpr uint8_t kMarked = 2;

    std::size_t indexOf(int32_t c, int32_t r) const {
        return columnStarts_[static_cast<std::size_t>(c)] + static_cast<uint32_t>(r);
    }
    // Takes the layout again when a cell or tile was made since.
    void followLayout();
    void takeLayout();
    // The cells of the kind, listed when first asked for since the layout was taken.
    std::size_t kindIndex(int32_t type, bool refuseCracked);
    std::size_t listKind(int32_t type, bool refuseCracked);
    // The search on a local copy of the generator, for when no draw observer is installed and
    // every range is reduced exactly; returns the cell index taken.
    std::size_t searchQuietly(const KindCells& kind) const;
    // Up to `limit` tries from seed, left as they leave it: the cell index taken, or kNoCell.
    static std::size_t tryCells(const KindCells& kind, uint32_t& seed, int64_t limit);
    bool searchesQuietly() const;
    bool quietlyPickable(const std::array<int32_t, 2>& types) const;
    // The state the first step of a run of consuming draws starts from.
    static uint32_t firstStepFrom(const RandomState& state);
    // Quiet picks of either kind until one is unmarked (the last pick) or count are made; returns
    // the picks made.
    int32_t pickUntilUnmarked(int32_t count, const std::array<std::size_t, 2>& kinds);
    // The search with every draw made through a draw run (and told to an observer); returns the
    // cell index taken.
    std::size_t searchDrawByDraw(const KindCells& kind) const;

    const LevelState& floor_;
    int32_t tileCount_ = -1;
    int32_t tileChanges_ = 0;
    std::vector<uint32_t> columnStarts_;  // one past each column's last cell, after a leading 0
    std::vector<Tile*> tiles_;            // by column, ascending y within each
    std::vector<KindCells> kinds_;
    // The last pick: its kind and cell index; no kind after a pick of any wall.
    static constexpr std::size_t kNoKind = SIZE_MAX;
    static constexpr std::size_t kNoCell = SIZE_MAX;
    std::size_t lastKind_ = kNoKind;
    std::size_t lastCell_ = 0;
};

}  // namespace ossar
