#include "levellib/map/PlanCells.h"

#include <algorithm>
#include <cstddef>

namespace ossar {

namespace {
bool isNear(const TileData& entry, int32_t x, int32_t y) {
    const int64_t dx = int64_t{entry.x} - x, dy = int64_t{entry.y} - y;
    return dx * dx + dy * dy <= 1;
}
}  // namespace

void PlanCells::Index(const TilePlan& plan, int32_t type) {
    plan_ = &plan;
    type_ = type;
    // Each index is written and kept when listed: no branch on the entries' types.
    if (listed_.size() < plan.size()) listed_.resize(plan.size());
    listedCount_ = 0;
    for (size_t i = 0; i < plan.size(); ++i) {
        listed_[listedCount_] = static_cast<uint32_t>(i);
        listedCount_ += listed(plan[i]);
    }
    scans_ = !fillGrid();
}

// False, with the grid in any state, when the plan is to be scanned.
bool PlanCells::fillGrid() {
    const TilePlan& plan = *plan_;
    if (plan.size() >= kNoEntry || listedCount_ == 0) return false;
    int32_t left = plan[listed_[0]].x, right = left, top = plan[listed_[0]].y, bottom = top;
    for (const uint32_t i : Listed()) {
        left = std::min(left, plan[i].x);
        right = std::max(right, plan[i].x);
        top = std::min(top, plan[i].y);
        bottom = std::max(bottom, plan[i].y);
    }
    box_ = CellBox(left, top, right, bottom, kMaxCells);
    if (box_.CellCount() == 0) return false;
    entryAt_.assign(static_cast<size_t>(box_.CellCount()), kNoEntry);
    for (const uint32_t i : Listed()) {
        uint16_t& slot = entryAt_[static_cast<size_t>(box_.IndexOf(plan[i].x, plan[i].y))];
        if (slot != kNoEntry) return false;  // a cell with two entries
        slot = static_cast<uint16_t>(i);
    }
    return true;
}

void PlanCells::Near(int32_t x, int32_t y, std::vector<size_t>& out) const {
    out.clear();
    if (scans_) {
        if (!plan_) return;
        for (size_t i = 0; i < plan_->size(); ++i)
            if (listed((*plan_)[i]) && isNear((*plan_)[i], x, y)) out.push_back(i);
        return;
    }
    // The cell, then its neighbours; at most five entries, put in plan order by insertion.
    const int32_t offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    size_t found[5];
    size_t count = 0;
    for (const auto& [dx, dy] : offsets) {
        const int64_t index = box_.IndexOf(int64_t{x} + dx, int64_t{y} + dy);
        if (index < 0 || entryAt_[static_cast<size_t>(index)] == kNoEntry) continue;
        size_t at = count++;
        for (; at > 0 && found[at - 1] > entryAt_[static_cast<size_t>(index)]; --at)
            found[at] = found[at - 1];
        found[at] = entryAt_[static_cast<size_t>(index)];
    }
    out.assign(found, found + count);
}

}  // namespace ossar
