// Which cells of a box hold a wall or a wired door, read from the map once: wiring a room asks
// about the neighbours of each of its floor cells, so most cells are asked about several times.
// Cells outside the box are read from the map each time; a cell whose tile changes is read again
// through Reread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "levellib/map/CellBox.h"

namespace ossar {

class Tile;

class WiringCells {
public:
    // The box from (left, top) to (right, bottom), both included.
    WiringCells(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // A wired door to the right, below, to the left or above.
    bool NextToWiredDoor(int32_t x, int32_t y) const {
        if (const uint8_t* c = withNeighbours(x, y))
            return ((c[1] | c[width_] | c[-1] | c[-width_]) & kWiredDoor) != 0;
        return ((kindAt(x + 1, y) | kindAt(x, y + 1) | kindAt(x - 1, y) | kindAt(x, y - 1)) & kWiredDoor) !=
               0;
    }
    // A wall among the eight neighbours.
    bool NextToWall(int32_t x, int32_t y) const {
        if (const uint8_t* c = withNeighbours(x, y)) {
            const uint8_t* above = c - width_;
            const uint8_t* below = c + width_;
            return ((above[-1] | above[0] | above[1] | c[-1] | c[1] | below[-1] | below[0] | below[1]) &
                    kWall) != 0;
        }
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dy != 0) && (kindAt(x + dx, y + dy) & kWall) != 0) return true;
        return false;
    }
    void Reread(int32_t x, int32_t y);

private:
    enum Kind : uint8_t { kWall = 1, kWiredDoor = 2 };

    static uint8_t kindOf(const Tile* tile);
    static uint8_t read(int32_t x, int32_t y);
    uint8_t kindAt(int32_t x, int32_t y) const {
        const int64_t index = box_.IndexOf(x, y);
        return index < 0 ? read(x, y) : kinds_[static_cast<size_t>(index)];
    }
    // The cell's kind in the box when its eight neighbours are in the box too, else null.
    const uint8_t* withNeighbours(int32_t x, int32_t y) const {
        const int64_t index = box_.InnerIndexOf(x, y);
        return index < 0 ? nullptr : kinds_.data() + index;
    }

    CellBox box_;
    int64_t width_;
    std::vector<uint8_t> kinds_;
};

}  // namespace ossar
