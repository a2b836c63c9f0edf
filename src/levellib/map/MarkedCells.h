// A set of cells for the walks over a floor: one flag per cell of the map's bounding box, laid
// out once, so that marking and asking cost an index; cells outside the box (or every cell, for
// a box too large to lay out) are kept in a plain set.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "levellib/map/CellBox.h"

namespace ossar {

class TileMap;

class MarkedCells {
public:
    // The box of the map's cells now; cells the map gains later are kept outside it.
    explicit MarkedCells(const TileMap& map);

    // Marks the cell; false when it was marked already.
    bool Mark(int32_t x, int32_t y) {
        const int64_t flag = box_.IndexOf(x, y);
        if (flag < 0) return outside_.emplace(x, y).second;
        uint8_t& marked = flags_[static_cast<size_t>(flag)];
        if (marked != 0) return false;
        marked = 1;
        return true;
    }
    bool IsMarked(int32_t x, int32_t y) const {
        const int64_t flag = box_.IndexOf(x, y);
        if (flag < 0) return outside_.count({x, y}) != 0;
        return flags_[static_cast<size_t>(flag)] != 0;
    }

private:
    CellBox box_;
    std::vector<uint8_t> flags_;
    std::set<std::pair<int32_t, int32_t>> outside_;
};

}  // namespace ossar
