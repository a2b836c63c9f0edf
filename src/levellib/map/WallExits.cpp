/*
 * Supplies the answers StepAway lacks: learn tests the four neighbours on the map and keeps the
 * result, and forget drops all results by moving to a new era.
 */
#include "levellib/map/WallExits.h"

#include "levellib/map/Level.h"

namespace ossar {

int8_t WallExits::exitOf(const Point& cell) {
    int32_t count = 0;
    int8_t found = kNoExit;
    for (int8_t i = 0; i < 4; ++i)
        if (Level::GetTileTypeAt(cell.x + kNeighbours[i][0], cell.y + kNeighbours[i][1]) == kTileFloor) {
            ++count;
            found = i;
        }
    return count == 1 ? found : kNoExit;
}

bool WallExits::StepAwayNow(const Point& cell, Point& step) { return stepOf(exitOf(cell), step); }

bool WallExits::learn(Slot& free, const Point& cell, Point& step) {
    const int8_t exit = exitOf(cell);
    // Filling at most half the slots guarantees StepAway's probe a free slot to stop at.
    if (kept_ < kKept) {
        ++kept_;
        free = {era_, cell.x, cell.y, exit};
    }
    return stepOf(exit, step);
}

void WallExits::forget() {
    kept_ = 0;
    if (++era_ != 0) return;
    slots_.fill(Slot{});  // the era count wrapped: no slot may match an old era
    era_ = 1;
}

}  // namespace ossar
