/*
 * Stores a room as a list of cells and answers wall, outside and interior questions from a grid
 * derived from it. Edits touch only the list and mark what is derived as stale; the next read
 * sorts the list, drops repeats and lays out the grid once. When the box gets no grid, the same
 * questions fall back to binary searches in the sorted list, so both paths have to agree on what a
 * wall is.
 */
#include "levellib/map/BlobRoom.h"

#include <algorithm>

#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
constexpr int64_t kLargestLaidOutBox = int64_t{1} << 22;
}  // namespace

template <class Map>
void BlobRoom::remap(Map&& map) {
    for (auto& cell : cells_) cell = map(cell.first, cell.second);
    changed();
}

// Every edit that can break the order or add a repeat must end here, or the binary searches would
// run on unsorted cells.
void BlobRoom::changed() {
    ordered_ = false;
    shapeKnown_ = false;
}

const BlobRoom::Cells& BlobRoom::cells() const {
    if (!ordered_) {
        std::sort(cells_.begin(), cells_.end());
        cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
        ordered_ = true;
    }
    return cells_;
}

bool BlobRoom::holds(int32_t x, int32_t y) const {
    const Cells& all = cells();
    return std::binary_search(all.begin(), all.end(), std::make_pair(x, y));
}

void BlobRoom::AddRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Both ends are included, so w = 2 and h = 1 add 3 by 2 cells, six in all.
    for (int32_t i = x; i <= x + w; ++i)
        for (int32_t j = y; j <= y + h; ++j) cells_.emplace_back(i, j);
    changed();
}

void BlobRoom::AddCell(int32_t x, int32_t y) {
    cells_.emplace_back(x, y);
    changed();
}

void BlobRoom::RemoveCell(int32_t x, int32_t y) {
    // Sorting first lets the search below work and leaves a single copy to erase. Erasing keeps
    // the order, so only the shape becomes stale.
    cells();
    const auto cell = std::lower_bound(cells_.begin(), cells_.end(), std::make_pair(x, y));
    if (cell != cells_.end() && *cell == std::make_pair(x, y)) cells_.erase(cell);
    shapeKnown_ = false;
}

void BlobRoom::MirrorX(int32_t a) {
    // With a = 5, column 3 goes to column 7, and column 5 stays in place. The x order is reversed,
    // hence the new sort.
    remap([a](int32_t x, int32_t y) { return std::make_pair(2 * a - x, y); });
}

void BlobRoom::RotateAbout(const Point& p) {
    // About p = (5, 5), the cell (7, 6) goes to (6, 3): its offset (2, 1) becomes (1, -2).
    remap([&p](int32_t x, int32_t y) { return std::make_pair(p.x + (y - p.y), p.y - (x - p.x)); });
}

void BlobRoom::Translate(const Point& p) {
    // A move keeps the cells in order and apart.
    for (auto& [x, y] : cells_) x += p.x, y += p.y;
    shapeKnown_ = false;
}

std::vector<TileData> BlobRoom::ToTilePlan() const {
    std::vector<TileData> plan;
    const Cells& all = cells();
    plan.reserve(all.size());
    // Every cell lies in the laid-out box: its kind is read there.
    const Shape& s = shape();
    for (const auto& [x, y] : all) {
        const bool wall = s.kinds.empty()
                              ? IsWall(x, y)
                              : s.kinds[static_cast<std::size_t>(s.box.IndexOf(x, y))] == kWallCell;
        plan.push_back({x, y, wall ? kTileDirtWall : kTileFloor});
    }
    return plan;
}

bool BlobRoom::IsWall(int32_t x, int32_t y) const {
    const int32_t kind = laidOutKind(x, y);
    // A negative kind means that there is no grid, and the answer then comes from the sorted
    // cells.
    if (kind >= 0) return kind == kWallCell;
    return !IsOutside(x, y) && hasNeighbourOutside(x, y);
}

bool BlobRoom::IsOutside(int32_t x, int32_t y) const {
    const int32_t kind = laidOutKind(x, y);
    if (kind >= 0) return kind == kOutsideCell;
    return !holds(x, y);
}

bool BlobRoom::IsInterior(int32_t x, int32_t y) const {
    const int32_t kind = laidOutKind(x, y);
    if (kind >= 0) return kind == kInteriorCell;
    return !IsOutside(x, y) && !hasNeighbourOutside(x, y);
}

const std::vector<Point>& BlobRoom::GetInteriorCells() const {
    shape();  // a change lays the shape out anew, without the list
    // The flag, rather than an empty list, records that the work is done, so a room without
    // interior cells is not scanned again on each call.
    if (!shape_.interiorListed) {
        shape_.interiorListed = true;
        for (const auto& [x, y] : cells())
            if (IsInterior(x, y)) shape_.interior.emplace_back(x, y);
    }
    return shape_.interior;
}

Ref<Point> BlobRoom::GetRandomInteriorPoint() const {
    const std::vector<Point>& interior = GetInteriorCells();
    if (interior.empty()) return nullptr;
    const Point& p =
        interior[static_cast<size_t>(RandomIntInRange(0, static_cast<int32_t>(interior.size()) - 1))];
    return NewPoint(p.x, p.y);
}

Ref<Rect> BlobRoom::GetBounds() const {
    const Shape& s = shape();
    // The size is the distance between the extreme cells, not their count: columns 2 to 5 give a
    // width of 3, matching what AddRect takes. A room without cells keeps the starting corners and
    // gets a negative size.
    return New<Rect>(s.left, s.top, s.right - s.left, s.bottom - s.top);
}

bool BlobRoom::hasNeighbourOutside(int32_t x, int32_t y) const {
    // The three cells of a column follow one another: one search per column.
    const Cells& all = cells();
    for (int32_t i = x - 1; i <= x + 1; ++i) {
        // If the column holds all three rows, they are adjacent in the sorted list, so any gap
        // shows up as a mismatch or as the end of the list.
        auto cell = std::lower_bound(all.begin(), all.end(), std::make_pair(i, y - 1));
        for (int32_t j = y - 1; j <= y + 1; ++j, ++cell)
            if (cell == all.end() || *cell != std::make_pair(i, j)) return true;
    }
    return false;
}

int32_t BlobRoom::laidOutKind(int32_t x, int32_t y) const {
    const Shape& s = shape();
    if (s.kinds.empty()) return -1;
    const int64_t index = s.box.IndexOf(x, y);
    // A negative index lies beyond the box around all cells, so the position is outside the room.
    return index < 0 ? int32_t{kOutsideCell} : int32_t{s.kinds[static_cast<std::size_t>(index)]};
}

const BlobRoom::Shape& BlobRoom::shape() const {
    if (shapeKnown_) return shape_;
    shapeKnown_ = true;
    shape_ = Shape{};
    const Cells& all = cells();
    if (all.empty()) return shape_;
    // The sort is by x first, so the first and last cells give the extreme columns, while the rows
    // need a full scan.
    const int32_t left = all.begin()->first, right = all.rbegin()->first;
    int32_t top = all.begin()->second, bottom = top;
    for (const auto& cell : all) {
        top = std::min(top, cell.second);
        bottom = std::max(bottom, cell.second);
    }
    // The bounds start from far-out corners, as they always have.
    shape_.left = std::min(shape_.left, left);
    shape_.top = std::min(shape_.top, top);
    shape_.right = std::max(shape_.right, right);
    shape_.bottom = std::max(shape_.bottom, bottom);
    shape_.box = CellBox(left, top, right, bottom, kLargestLaidOutBox);
    // The bounds are already set here, so they remain available without a grid; the empty kinds
    // send the questions to the sorted cells.
    if (shape_.box.CellCount() == 0) return shape_;
    std::vector<uint8_t>& kinds = shape_.kinds;
    kinds.assign(static_cast<std::size_t>(shape_.box.CellCount()), kOutsideCell);
    // All cells must be marked before any wall is sought, or a neighbour not yet marked would pass
    // for outside.
    for (const auto& [x, y] : all) kinds[static_cast<std::size_t>(shape_.box.IndexOf(x, y))] = kInteriorCell;
    const auto outside = [&](int32_t x, int32_t y) {
        const int64_t index = shape_.box.IndexOf(x, y);
        return index < 0 || kinds[static_cast<std::size_t>(index)] == kOutsideCell;
    };
    for (const auto& [x, y] : all) {
        bool wall = false;
        // Diagonals count too: in a 3 by 3 block only the centre stays interior. Cells already
        // turned to wall are still not outside, so the visiting order does not matter.
        for (int32_t dx = -1; dx <= 1 && !wall; ++dx)
            for (int32_t dy = -1; dy <= 1 && !wall; ++dy) wall = outside(x + dx, y + dy);
        if (wall) kinds[static_cast<std::size_t>(shape_.box.IndexOf(x, y))] = kWallCell;
    }
    return shape_;
}

}  // namespace ossar
