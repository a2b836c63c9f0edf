#include "levellib/map/LitCells.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapOperations.h"

namespace ossar {

namespace {
constexpr float kBoundedUpTo = 2896.0f;
// Cells within this many of the origin square to no more than 2^31 - 1 apart.
constexpr int32_t kNearOrigin = 1 << 14;
// Questions that reach further than this many cells read the lights list.
constexpr int32_t kLongestReach = 64;
// A spacing asked this many times in a row gets its near cells laid out (the loop that places
// torches anywhere asks one spacing thousands of times; the room loops ask a few hundred).
constexpr int32_t kAskedBeforeLayout = 1024;
constexpr int64_t kLargestNearBox = int64_t{1} << 20;
// Reaches whose rows of near cells fit one span of the lit cells' bits.
constexpr int32_t kSpanReach = 31;

// The largest reach r with r * r below bound.
int32_t reachBelow(int64_t bound) {
    auto r = static_cast<int32_t>(std::sqrt(static_cast<double>(bound)));
    while (int64_t{r} * r >= bound) --r;
    while (int64_t{r + 1} * (r + 1) < bound) ++r;
    return r;
}
}  // namespace

int32_t LitCells::halfRunAt(int32_t dy) const {
    int32_t half = reach_;
    while (half >= 0 && int64_t{half} * half + int64_t{dy} * dy >= bound_) --half;
    return half;
}

bool IsLitTile(const RenderableObject& object) {
    // Tile is final: comparing the dynamic type is the cast without its hierarchy search.
    if (typeid(object) != typeid(Tile)) return false;
    const auto& tile = static_cast<const Tile&>(object);
    return tile.lightOuter != 0.0f && Level::GetTileAt(tile.x, tile.y) == &tile;
}

int64_t NearerSquaredBound(float distance) {
    // Up to kBoundedUpTo a root rounded to float lies below distance only for squares below one
    // bound, found next to the square.
    if (!(distance > 0.0f && distance <= kBoundedUpTo)) return 0;
    const double square = static_cast<double>(distance) * static_cast<double>(distance);
    int64_t bound = std::max<int64_t>(0, static_cast<int64_t>(square) - 2);
    while (static_cast<float>(std::sqrt(static_cast<double>(bound))) < distance) ++bound;
    return bound;
}

LitCells::LitCells() {
    levelLists().lights.ForEachReadOnly([this](const RenderableObject& object) {
        if (IsLitTile(object)) Add(static_cast<const Tile&>(object));
    });
}

bool LitCells::NearerThan(const Tile& tile, float distance) const {
    if (distance != distance_) takeSpacing(distance);
    if (bound_ == 0 || farCells_ != 0 || !inRange(tile.x, tile.y) || reach_ > kLongestReach)
        return IsLightSourceNearerThan(tile, distance);
    if (nearLaidOut_ || (++sameSpacingAsked_ >= kAskedBeforeLayout && layOutNearCells())) {
        const int64_t i = nearBox_.IndexOf(tile.x, tile.y);
        return i >= 0 && near_[static_cast<size_t>(i)] != 0;
    }
    return anyWithin(tile.x, tile.y);
}

void LitCells::AskManyTimes(float distance) {
    if (distance != distance_) takeSpacing(distance);
    sameSpacingAsked_ = kAskedBeforeLayout;
}

void LitCells::takeSpacing(float distance) const {
    distance_ = distance;
    bound_ = NearerSquaredBound(distance);
    reach_ = bound_ == 0 ? 0 : reachBelow(bound_);
    halfRun_.clear();
    runBits_.clear();
    if (reach_ <= kLongestReach)
        for (int32_t dy = 0; dy <= reach_; ++dy) halfRun_.push_back(halfRunAt(dy));
    if (reach_ <= kSpanReach)
        for (int32_t dy = -reach_; dy <= reach_; ++dy) {
            const int32_t half = halfRun_[static_cast<size_t>(dy < 0 ? -dy : dy)];
            runBits_.push_back(half < 0 ? 0 : ((uint64_t{1} << (2 * half + 1)) - 1) << (reach_ - half));
        }
    sameSpacingAsked_ = 0;
    nearLaidOut_ = false;
}

void LitCells::Add(const Tile& tile) {
    if (!IsLitTile(tile)) return;
    if (!inRange(tile.x, tile.y)) {
        ++farCells_;
        return;
    }
    cells_.push_back(Cell{tile.x, tile.y});
    bits_.Set(tile.x, tile.y);
    litLeft_ = std::min(litLeft_, tile.x);
    litTop_ = std::min(litTop_, tile.y);
    litRight_ = std::max(litRight_, tile.x);
    litBottom_ = std::max(litBottom_, tile.y);
    if (!nearLaidOut_) return;
    // Within the laid-out box the new cell's neighbourhood is marked; beyond it the box is laid out again.
    if (nearBox_.IndexOf(tile.x - reach_, tile.y - reach_) >= 0 &&
        nearBox_.IndexOf(tile.x + reach_, tile.y + reach_) >= 0)
        markNear(tile.x, tile.y);
    else
        nearLaidOut_ = false;
}

bool LitCells::inRange(int32_t x, int32_t y) {
    return x > -kNearOrigin && x < kNearOrigin && y > -kNearOrigin && y < kNearOrigin;
}

bool LitCells::anyWithin(int32_t x, int32_t y) const {
    // Row by row, the run of cells whose square distance lies below the bound.
    if (reach_ <= kSpanReach) {
        // The map's cells are asked about over and over: the box widens to take them in.
        bits_.Hold(x - reach_, y - reach_, x - reach_ + 63, y + reach_, kLargestNearBox);
        return bits_.AnyInSpans(y - reach_, x - reach_, runBits_);
    }
    for (int32_t dy = -reach_; dy <= reach_; ++dy) {
        const int32_t half = halfRun_[static_cast<size_t>(dy < 0 ? -dy : dy)];
        if (half >= 0 && bits_.AnyInRow(y + dy, x - half, x + half)) return true;
    }
    return false;
}

bool LitCells::layOutNearCells() const {
    // The box of the map's cells and the lit ones: the questions and the lights are the map's
    // tiles. Columns run in ascending x and their cells in ascending y.
    int32_t left = litLeft_, top = litTop_, right = litRight_, bottom = litBottom_;
    const TileMap& map = levelState().tileMap;
    for (int32_t c = 0; c < map.ColumnCount(); ++c) {
        const int32_t rows = map.RowCount(c);
        if (rows == 0) continue;
        const Tile& first = map.TileAt(c, 0);
        left = std::min(left, first.x);
        right = std::max(right, first.x);
        top = std::min(top, first.y);
        bottom = std::max(bottom, map.TileAt(c, rows - 1).y);
    }
    if (left > right || !inRange(left, top) || !inRange(right, bottom)) return false;
    nearBox_ = CellBox(left - reach_, top - reach_, right + reach_, bottom + reach_, kLargestNearBox);
    if (nearBox_.CellCount() == 0) return false;
    near_.assign(static_cast<size_t>(nearBox_.CellCount()), 0);
    for (const Cell& cell : cells_) markNear(cell.x, cell.y);
    nearLaidOut_ = true;
    return true;
}

void LitCells::markNear(int32_t x, int32_t y) const {
    // Row by row, the run of cells whose square distance lies below the bound.
    for (int32_t dy = -reach_; dy <= reach_; ++dy) {
        const int32_t half = halfRun_[static_cast<size_t>(dy < 0 ? -dy : dy)];
        if (half < 0) continue;
        uint8_t* run = near_.data() + nearBox_.IndexOf(x - half, y + dy);
        std::fill(run, run + 2 * half + 1, uint8_t{1});
    }
}

}  // namespace ossar
