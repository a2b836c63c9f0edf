#include "levellib/map/MarkedCells.h"

#include <algorithm>
#include <limits>

#include "levellib/map/TileMap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
constexpr int64_t kLargestFlagBox = int64_t{1} << 24;
}  // namespace

MarkedCells::MarkedCells(const TileMap& map) {
    // Columns run by ascending x and their cells by ascending y: the box comes from each column's
    // first and last cell.
    int32_t left = std::numeric_limits<int32_t>::max(), top = left;
    int32_t right = std::numeric_limits<int32_t>::min(), bottom = right;
    for (int32_t c = 0; c < map.ColumnCount(); ++c) {
        const int32_t rows = map.RowCount(c);
        if (rows == 0) continue;
        const Tile& first = map.TileAt(c, 0);
        const Tile& last = map.TileAt(c, rows - 1);
        left = std::min({left, first.x, last.x});
        right = std::max({right, first.x, last.x});
        top = std::min(top, first.y);
        bottom = std::max(bottom, last.y);
    }
    box_ = CellBox(left, top, right, bottom, kLargestFlagBox);
    flags_.assign(static_cast<size_t>(box_.CellCount()), 0);
}

}  // namespace ossar
