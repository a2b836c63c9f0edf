// The entries of a tile plan by cell: liquid growth asks for the entries next to a cell once per
// grown cell, and a room plan has dozens of entries. A plan with two entries on one cell, too many
// entries, or a box too large for a grid, answers by scanning the plan.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "levellib/map/CellBox.h"
#include "levellib/map/RoomTilePlan.h"

namespace ossar {

class PlanCells {
public:
    static constexpr int32_t kAnyType = INT32_MIN;

    // Answers for the plan's entries of the type (kept by reference) from now on, in the storage of
    // the plans before: a caller with many plans in a row needs no allocation for each. A grid
    // holds the entries of the type as they are now, a scan those of the type when asked: the same
    // while no entry changes type, and for a caller that takes only entries still of the type.
    void Index(const TilePlan& plan, int32_t type = kAnyType);
    // out := the indices of the entries of the type on the cell and its four neighbours, ascending.
    void Near(int32_t x, int32_t y, std::vector<size_t>& out) const;
    // The indices of the entries of the type when indexed, ascending.
    std::span<const uint32_t> Listed() const { return {listed_.data(), listedCount_}; }

private:
    static constexpr int64_t kMaxCells = 1 << 16;
    static constexpr uint16_t kNoEntry = UINT16_MAX;

    bool fillGrid();
    bool listed(const TileData& entry) const { return type_ == kAnyType || entry.type == type_; }

    const TilePlan* plan_ = nullptr;
    int32_t type_ = kAnyType;
    CellBox box_;
    std::vector<uint32_t> listed_;  // the first listedCount_ in use
    size_t listedCount_ = 0;
    std::vector<uint16_t> entryAt_;  // by box index
    bool scans_ = true;
};

}  // namespace ossar
