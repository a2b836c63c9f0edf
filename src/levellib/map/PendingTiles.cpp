#include "levellib/map/PendingTiles.h"

#include <algorithm>

namespace ossar {

void PendingTiles::sortCells() const {
    cells_ = records_;
    std::stable_sort(cells_.begin(), cells_.end(),
                     [](const TileData& a, const TileData& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

int32_t PendingTiles::CellCount() const {
    int32_t count = 0;
    ForEachCell([&count](const TileData&) { ++count; });
    return count;
}

}  // namespace ossar
