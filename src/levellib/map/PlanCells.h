// The entries of a tile plan by cell: liquid growth asks for the entries next to a cell once per
// grown cell, and a room plan has dozens of entries. A plan with two entries on one cell, or a
// box too large for a grid, answers by scanning the plan.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/map/CellBox.h"
#include "levellib/map/RoomTilePlan.h"

namespace ossar {

class PlanCells {
public:
    explicit PlanCells(const TilePlan& plan);

    // out := the indices of the entries on the cell and its four neighbours, ascending.
    void Near(int32_t x, int32_t y, std::vector<size_t>& out) const;

private:
    static constexpr int64_t kMaxCells = 1 << 16;
    static constexpr uint32_t kNoEntry = UINT32_MAX;

    const TilePlan& plan_;
    CellBox box_;
    std::vector<uint32_t> entryAt_;  // by box index; empty when the plan is scanned
};

}  // namespace ossar
