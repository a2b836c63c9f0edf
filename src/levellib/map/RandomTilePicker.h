// Random picks of a tile of a type: a uniform column of the map, then a uniform tile of that
// column, until one is accepted. A loop that picks many times keeps a picker, which takes the
// map's column layout and the type and crack of every cell once (again whenever a tile is made),
// so that each try costs its two draws and one load, and a try in a column without a cell of the
// kind only steps over its row draw; the draws and the tiles picked are those of a search on the
// map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ossar {

class Tile;
class TileMap;
struct LevelState;

// The search on the map itself; throws SearchBoundError on an empty map or when the search
// bound is used up.
const Tile& PickRandomTile(const TileMap& map, int32_t type, bool refuseCracked);

class RandomTilePicker {
public:
    // The floor must outlive the picker. New cells and tiles replaced in their cells are noticed
    // (every new tile counts a tile change); a tile must not change its type or crack in place
    // while the picker is used (adding torches is fine).
    explicit RandomTilePicker(const LevelState& floor) : floor_(floor) {}

    const Tile& Pick(int32_t type, bool refuseCracked);

    // The map's columns as the search reads them.
    bool IsEmpty() const { return cells_.empty(); }
    int32_t ColumnCount() const { return static_cast<int32_t>(columnStarts_.size()) - 1; }
    int32_t RowCount(int32_t c) const {
        return static_cast<int32_t>(columnStarts_[static_cast<std::size_t>(c) + 1] -
                                    columnStarts_[static_cast<std::size_t>(c)]);
    }
    const Tile& TileAt(int32_t c, int32_t r) const;

private:
    struct Cell {
        int32_t x;
        int32_t y;
    };
    std::size_t indexOf(int32_t c, int32_t r) const {
        return columnStarts_[static_cast<std::size_t>(c)] + static_cast<uint32_t>(r);
    }
    void takeLayout();
    // For each column, whether it holds a cell of the kind (1) or none (0); kept per kind asked.
    const std::vector<uint8_t>& columnsHolding(int64_t wanted, int64_t mask);

    const LevelState& floor_;
    int32_t tileCount_ = -1;
    int32_t tileChanges_ = 0;
    std::vector<uint32_t> columnStarts_;  // one past each column's last cell, after a leading 0
    std::vector<Cell> cells_;             // by column, ascending y within each
    std::vector<int64_t> kinds_;          // each cell's type times two, plus one when cracked
    struct KindColumns {
        int64_t wanted;
        int64_t mask;
        std::vector<uint8_t> holding;
    };
    std::vector<KindColumns> kindColumns_;
};

}  // namespace ossar
