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
    int32_t left = std::numeric_limits<int32_t>::max(), top = left;
    int32_t right = std::numeric_limits<int32_t>::min(), bottom = right;
    map.FindFirst([&](const Tile& tile) {
        left = std::min(left, tile.x);
        right = std::max(right, tile.x);
        top = std::min(top, tile.y);
        bottom = std::max(bottom, tile.y);
        return false;
    });
    box_ = CellBox(left, top, right, bottom, kLargestFlagBox);
    flags_.assign(static_cast<size_t>(box_.CellCount()), 0);
}

}  // namespace ossar
