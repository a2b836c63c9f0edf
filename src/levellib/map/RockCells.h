// The solid rock of a box of cells, for the secret-room search: whether each cell holds a solid
// wall, whether that wall is cracked, and how many solid cells follow it downwards, read once
// from the map so that the search, which asks about every block of cells, costs a load per column.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/map/CellBox.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Tile;
class TileMap;

// A wall a secret room may be hollowed out of: an ordinary wall other than the special ones (the
// border, the shop walls and the doors).
bool IsSolidRock(const Tile* tile);

class RockCells {
public:
    // The cells from (left, top) to (right, bottom), both included, as the map holds them now; a
    // box of more than `limit` cells holds none (see HoldsCells).
    RockCells(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t limit);
    // The whole map's rock, in the box of its solid cells.
    RockCells(const TileMap& map, int64_t limit);

    // The solid cells of a whole map as first read, in map order (ascending x, then ascending y);
    // none when the box holds no cells.
    const std::vector<Point>& FirstSolidCells() const { return firstSolid_; }

    bool HoldsCells() const { return box_.CellCount() > 0; }
    // Reads the cells of the rectangle again (those inside the box), after the map changed there;
    // a cell outside the box is taken as not solid even when it has become so.
    void Reread(int64_t left, int64_t top, int64_t right, int64_t bottom);

    // Cells outside the box are not solid.
    bool IsSolid(int64_t x, int64_t y) const { return SolidRunAt(x, y) != 0; }
    bool IsCracked(int64_t x, int64_t y) const { return (at(x, y) & kCracked) != 0; }
    // The solid cells from (x, y) downwards (rising y) without a gap, counted up to kLongestRun.
    int32_t SolidRunAt(int64_t x, int64_t y) const { return at(x, y) & kRun; }

    static constexpr int32_t kLongestRun = 15;

private:
    static constexpr uint8_t kRun = 15;
    static constexpr uint8_t kCracked = 16;
    // A cell's crack, and a run of one when solid.
    static uint8_t kindOf(const Tile* tile);
    // Lays out the box (clamped to the coordinates a cell can have) with every cell not solid.
    void layOut(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t limit);
    // Counts the runs of column x's cells inside the box from row bottom up to row top, from the
    // solidity of each and the run below the lowest.
    void countRuns(int64_t x, int64_t bottom, int64_t top);
    uint8_t at(int64_t x, int64_t y) const {
        if (x < left_ || x > right_ || y < top_ || y > bottom_ || cells_.empty()) return 0;
        return cells_[static_cast<size_t>((y - top_) * (right_ - left_ + 1) + (x - left_))];
    }

    // The box, clamped to the coordinates a cell can have.
    int64_t left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
    CellBox box_;
    std::vector<uint8_t> cells_;
    std::vector<Point> firstSolid_;
};

}  // namespace ossar
