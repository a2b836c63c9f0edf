// Where a corridor can leave a room: a cell with exactly one plain-floor neighbour, left by the
// step away from that neighbour. A room chain retries one parent room thousands of times and most
// tries end at this test on one of a few cells, so the answers are kept while the map is
// unchanged: no tile made or ended since (the map's change count holds).
#pragma once

#include <array>
#include <cstdint>

#include "levellib/runtime/Point.h"

namespace ossar {

class WallExits {
public:
    // The unit step away from the cell's one plain-floor neighbour; false when it has none or
    // several. `tileChanges` counts the changes of the floor's tile map: answers are kept while it
    // holds.
    bool StepAway(const Point& cell, int32_t tileChanges, Point& step) {
        if (tileChanges != changes_) {
            changes_ = tileChanges;
            forget();
        }
        for (uint32_t i = slotOf(cell);; i = (i + 1) % kSlots) {
            const Slot& slot = slots_[i];
            if (slot.era != era_) return learn(slots_[i], cell, step);
            if (slot.x == cell.x && slot.y == cell.y) return stepOf(slot.exit, step);
        }
    }
    // The same, asking the map every time.
    static bool StepAwayNow(const Point& cell, Point& step);

private:
    // Cells asked about per map state are few; past kKept of them the rest are asked every time.
    static constexpr uint32_t kSlots = 64;
    static constexpr uint32_t kKept = kSlots / 2;

    struct Slot {
        uint32_t era = 0;
        int32_t x = 0;
        int32_t y = 0;
        // The index of the one floor neighbour, or kNoExit when the count is not 1.
        int8_t exit = 4;
    };

    static constexpr int32_t kNeighbours[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static constexpr int8_t kNoExit = 4;

    static uint32_t slotOf(const Point& cell) {
        const uint32_t h =
            static_cast<uint32_t>(cell.x) * 0x9E3779B1u ^ static_cast<uint32_t>(cell.y) * 0x85EBCA77u;
        return (h >> 16) % kSlots;
    }
    static bool stepOf(int8_t exit, Point& step) {
        if (exit == kNoExit) return false;
        step = Point(-kNeighbours[exit][0], -kNeighbours[exit][1]);
        return true;
    }
    // The index of the cell's one plain-floor neighbour, or kNoExit when the count is not 1.
    static int8_t exitOf(const Point& cell);
    // Asks the map about the cell, and keeps the answer in the free slot while fewer than kKept are.
    bool learn(Slot& free, const Point& cell, Point& step);
    void forget();

    std::array<Slot, kSlots> slots_{};
    // A slot is filled when its era is the current one.
    uint32_t era_ = 1;
    uint32_t kept_ = 0;
    int32_t changes_ = 0;
};

}  // namespace ossar
