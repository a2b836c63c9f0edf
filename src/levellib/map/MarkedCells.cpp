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
    if (map.IsEmpty()) return;
    const int64_t width = int64_t{right} - left + 1, height = int64_t{bottom} - top + 1;
    if (width * height > kLargestFlagBox) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    flags_.assign(static_cast<size_t>(width * height), 0);
}

bool MarkedCells::Mark(int32_t x, int32_t y) {
    const int64_t flag = flagOf(x, y);
    if (flag < 0) return outside_.emplace(x, y).second;
    uint8_t& marked = flags_[static_cast<size_t>(flag)];
    if (marked != 0) return false;
    marked = 1;
    return true;
}

bool MarkedCells::IsMarked(int32_t x, int32_t y) const {
    const int64_t flag = flagOf(x, y);
    if (flag < 0) return outside_.count({x, y}) != 0;
    return flags_[static_cast<size_t>(flag)] != 0;
}

int64_t MarkedCells::flagOf(int32_t x, int32_t y) const {
    const int64_t column = int64_t{x} - left_, row = int64_t{y} - top_;
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return -1;
    return row * width_ + column;
}

}  // namespace ossar
