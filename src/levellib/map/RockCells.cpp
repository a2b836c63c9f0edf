#include "levellib/map/RockCells.h"

#include <algorithm>
#include <limits>

#include "levellib/map/Level.h"
#include "levellib/map/TileMap.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {

namespace {
constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
}  // namespace

bool IsSolidRock(const Tile* tile) { return tile && tile->IsOrdinaryWall(true, false, false); }

RockCells::RockCells(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t limit) {
    layOut(left, top, right, bottom, limit);
    Reread(left_, top_, right_, bottom_);
}

RockCells::RockCells(const TileMap& map, int64_t limit) {
    int64_t top = kHighest, bottom = kLowest;
    // Kept between maps for its storage: each map has about as many solid cells.
    auto& cracks = ThreadStorage::Kept<std::vector<uint8_t>, struct RockCracks>();
    cracks.clear();
    firstSolid_.reserve(static_cast<size_t>(map.TileCount()));
    cracks.reserve(firstSolid_.capacity());
    map.FindFirst([&](const Tile& tile) {
        if (!IsSolidRock(&tile)) return false;
        firstSolid_.emplace_back(tile.x, tile.y);
        cracks.push_back(tile.cracked ? kCracked : uint8_t{0});
        top = std::min<int64_t>(top, tile.y);
        bottom = std::max<int64_t>(bottom, tile.y);
        return false;
    });
    // Map order ascends in x: the first and last solid cells bound the box's columns.
    if (!firstSolid_.empty()) layOut(firstSolid_.front().x, top, firstSolid_.back().x, bottom, limit);
    if (!HoldsCells()) {
        firstSolid_.clear();
        return;
    }
    // In reverse map order (descending x, then descending y) the solid cell met just before a cell
    // of the same column is the nearest one below it: the cell right below is solid only if that
    // one is it, and its run is then known.
    const int64_t width = right_ - left_ + 1;
    int32_t belowRun = 0;
    for (size_t i = firstSolid_.size(); i-- > 0;) {
        const Point& cell = firstSolid_[i];
        const bool onBelow = i + 1 < firstSolid_.size() && firstSolid_[i + 1].x == cell.x &&
                             int64_t{firstSolid_[i + 1].y} == int64_t{cell.y} + 1;
        const int32_t run = onBelow ? std::min(belowRun + 1, kLongestRun) : 1;
        cells_[static_cast<size_t>((cell.y - top_) * width + (cell.x - left_))] =
            static_cast<uint8_t>(run | cracks[i]);
        belowRun = run;
    }
}

void RockCells::layOut(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t limit) {
    left_ = std::max(left, kLowest);
    top_ = std::max(top, kLowest);
    right_ = std::min(right, kHighest);
    bottom_ = std::min(bottom, kHighest);
    if (left_ > right_ || top_ > bottom_) return;
    box_ = CellBox(static_cast<int32_t>(left_), static_cast<int32_t>(top_), static_cast<int32_t>(right_),
                   static_cast<int32_t>(bottom_), limit);
    cells_.assign(static_cast<size_t>(box_.CellCount()), 0);
}

void RockCells::Reread(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (!HoldsCells()) return;
    for (int64_t x = std::max(left, left_); x <= std::min(right, right_); ++x)
        for (int64_t y = std::max(top, top_); y <= std::min(bottom, bottom_); ++y) {
            const Tile* tile = Level::GetTileAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
            cells_[static_cast<size_t>(box_.IndexOf(static_cast<int32_t>(x), static_cast<int32_t>(y)))] =
                kindOf(tile);
        }
    // The runs of the cells read, and of those above them that may reach into them.
    for (int64_t x = std::max(left, left_); x <= std::min(right, right_); ++x)
        countRuns(x, std::min(bottom, bottom_), std::max(top - kLongestRun, top_));
}

void RockCells::countRuns(int64_t x, int64_t bottom, int64_t top) {
    const int64_t width = right_ - left_ + 1;
    int64_t at = (bottom - top_) * width + (x - left_);
    int32_t below = SolidRunAt(x, bottom + 1);
    for (int64_t y = bottom; y >= top; --y, at -= width) {
        uint8_t& cell = cells_[static_cast<size_t>(at)];
        below = (cell & kRun) == 0 ? 0 : std::min(below + 1, kLongestRun);
        cell = static_cast<uint8_t>((cell & ~kRun) | below);
    }
}

uint8_t RockCells::kindOf(const Tile* tile) {
    if (!IsSolidRock(tile)) return 0;
    return static_cast<uint8_t>(1 | (tile->cracked ? kCracked : 0));
}

}  // namespace ossar
