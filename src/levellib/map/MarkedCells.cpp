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

bool MarkedCells::Mark(int32_t x, int32_t y) {
    const int64_t flag = box_.IndexOf(x, y);
    if (flag < 0) return outside_.emplace(x, y).second;
    uint8_t& marked = flags_[static_cast<size_t>(flag)];
    if (marked != 0) return false;
    marked = 1;
    return true;
}

bool MarkedCells::IsMarked(int32_t x, int32_t y) const {
    const int64_t flag = box_.IndexOf(x, y);
    if (flag < 0) return outside_.count({x, y}) != 0;
    return flags_[static_cast<size_t>(flag)] != 0;
}

}  // namespace ossar
