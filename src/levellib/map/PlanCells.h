// The entries of a tile plan by cell: liquid growth asks for the entries next to a cell once per
// grown cell, and a room plan has dozens of entries. A plan with two entries on one cell, too many
// entries, or a box too large for a grid, answers by scanning the plan.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/map/CellBox.h"
#include "levellib/map/RoomTilePlan.h"

namespace ossar {

class PlanCells {
public:
    PlanCells() = default;
    explicit PlanCells(const TilePlan& plan) { Index(plan); }

    // Answers for the plan (kept by reference) from now on, in the storage of the plans before:
    // a caller with many plans in a row needs no allocation for each.
    void Index(const TilePlan& plan);
    // out := the indices of the entries on the cell and its four neighbours, ascending.
    void Near(int32_t x, int32_t y, std::vector<size_t>& out) const;

private:
    static constexpr int64_t kMaxCells = 1 << 16;
    static constexpr uint16_t kNoEntry = UINT16_MAX;

    bool fillGrid();

    const TilePlan* plan_ = nullptr;
    CellBox box_;
    std::vector<uint16_t> entryAt_;  // by box index
    bool scans_ = true;
};

}  // namespace ossar
