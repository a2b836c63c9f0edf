#include "levellib/map/PendingTiles.h"

#include <algorithm>

namespace ossar {

namespace {
// The rows or columns the counting passes take at most: far more than a room attempt spans.
constexpr int64_t kMaxCountedSpan = 1 << 12;
}  // namespace

void PendingTiles::grow() { records_.resize(std::max<std::size_t>(64, records_.size() * 2)); }

void PendingTiles::sortCells() const {
    order_.resize(count_);
    if (!sortCellsByCounting()) sortCellsByComparison();
}

bool PendingTiles::sortCellsByCounting() const {
    if (count_ == 0) return true;
    int32_t left = records_[0].x, right = left, top = records_[0].y, bottom = top;
    for (std::size_t i = 1; i < count_; ++i) {
        left = std::min(left, records_[i].x);
        right = std::max(right, records_[i].x);
        top = std::min(top, records_[i].y);
        bottom = std::max(bottom, records_[i].y);
    }
    const int64_t columns = int64_t{right} - left + 1, rows = int64_t{bottom} - top + 1;
    if (columns > kMaxCountedSpan || rows > kMaxCountedSpan) return false;
    // Each pass is stable: by row over the order made, then by column over that.
    byRow_.resize(count_);
    const auto row = [this, top](uint32_t i) { return static_cast<uint32_t>(records_[i].y - top); };
    const auto column = [this, left](uint32_t i) { return static_cast<uint32_t>(records_[i].x - left); };
    const auto pass = [this](auto key, std::size_t keys, auto source, std::vector<uint32_t>& out) {
        counts_.assign(keys + 1, 0);
        for (std::size_t i = 0; i < count_; ++i) ++counts_[key(source(i)) + 1];
        for (std::size_t k = 1; k < keys; ++k) counts_[k] += counts_[k - 1];
        for (std::size_t i = 0; i < count_; ++i) out[counts_[key(source(i))]++] = source(i);
    };
    pass(
        row, static_cast<std::size_t>(rows), [](std::size_t i) { return static_cast<uint32_t>(i); }, byRow_);
    pass(
        column, static_cast<std::size_t>(columns), [this](std::size_t i) { return byRow_[i]; }, order_);
    return true;
}

void PendingTiles::sortCellsByComparison() const {
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const TileData& p = records_[a];
        const TileData& q = records_[b];
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return a < b;
    });
}

void PendingTiles::checkPlans() {
    // A type's default tileset is the run's (the boss floor's own never changes): while the run's
    // holds, so does every plan.
    const int32_t tileset = Tile::RunDefaultTileset(kTileFloor);
    if (tileset != plansTileset_) {
        plansTileset_ = tileset;
        plans.Forget();
    }
    plansChecked_ = true;
}

int32_t PendingTiles::CellCount() const {
    int32_t count = 0;
    ForEachCell([&count](const TileData&) { ++count; });
    return count;
}

}  // namespace ossar
