/*
 * Checks the PlanCells index against plain linear scans of the same plan. For each plan and type
 * filter, a fresh index and one reused across all cases are built, and both must give the scan's
 * list of entries and the scan's neighbours for every cell of a window. The scans define the right
 * answer, including its order, so they are kept simple rather than fast.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "levellib/map/PlanCells.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class PlanCellsTest : public test::LevelTest {};

// Squared distance at most 1 admits the cell itself and its four side neighbours; a diagonal gives
// 2 and drops out. With entries at (1,1), (2,1), (1,1) and (1,2), asking at (2,2) for any type
// gives indices 1 and 3.
std::vector<size_t> scanned(const TilePlan& plan, int32_t x, int32_t y, int32_t type) {
    std::vector<size_t> near;
    for (size_t i = 0; i < plan.size(); ++i) {
        // Widened before subtracting, since coordinates near INT32_MAX could overflow a 32-bit
        // difference.
        const int64_t dx = int64_t{plan[i].x} - x, dy = int64_t{plan[i].y} - y;
        const bool listed = type == PlanCells::kAnyType || plan[i].type == type;
        if (listed && dx * dx + dy * dy <= 1) near.push_back(i);
    }
    return near;
}

// Indices come out ascending, so the comparison with Listed() also fixes plan order.
std::vector<uint32_t> listedByScan(const TilePlan& plan, int32_t type) {
    std::vector<uint32_t> listed;
    for (size_t i = 0; i < plan.size(); ++i)
        if (type == PlanCells::kAnyType || plan[i].type == type) listed.push_back(static_cast<uint32_t>(i));
    return listed;
}

// Only position, size and kind vary between cases; the x + 2, y pair moves with the room.
TilePlan roomPlan(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind) {
    return PlanRoomTiles(x, y, w, h, kind, x + 2, y, -1, -1, false, kTileDirtWall);
}

// The window bounds are inclusive on all four sides.
struct PlanCase {
    const char* what;
    TilePlan plan;
    int32_t left, top, right, bottom;  // the cells asked about
};

// Every cell in and around each plan: the entries (of any type, or of one) on it and its four
// neighbours, in plan order, as a scan of the plan finds them; and the entries listed.
TEST_F(PlanCellsTest, NearEntriesAreThoseAScanFinds) {
    // Order matters to the reused index: the plan of 65,535 entries is followed by a small room, a
    // single entry and an empty plan, where stale entries would show up.
    const PlanCase cases[] = {
        {"plain room", roomPlan(-3, -2, 6, 5, 0), -5, -4, 5, 5},
        {"pillars", roomPlan(10, 4, 7, 7, 1), 8, 2, 19, 13},
        {"rounded corners", roomPlan(-20, -20, 5, 6, 2), -22, -22, -13, -12},
        {"cross", roomPlan(0, 0, 8, 6, 8), -2, -2, 10, 8},
        {"outline only",
         [] {
             TilePlan p;
             AppendRectOutline(p, 0, 0, 4, 3, kTileDirtWall);
             return p;
         }(),
         -2, -2, 6, 5},
        {"two entries on a cell", TilePlan{{1, 1, 0}, {2, 1, 0}, {1, 1, 100}, {1, 2, 0}}, -1, -1, 4, 4},
        {"a box too large for a grid", TilePlan{{0, 0, 0}, {1, 0, 0}, {100000, 0, 0}, {0, 100000, 0}}, -2, -2,
         3, 3},
        {"cells at the ends of the range",
         TilePlan{{INT32_MAX, INT32_MAX, 0}, {INT32_MAX - 1, INT32_MAX, 0}, {INT32_MAX, INT32_MAX - 1, 0}},
         INT32_MAX - 3, INT32_MAX - 3, INT32_MAX, INT32_MAX},
        {"more entries than a grid numbers",
         [] {
             TilePlan p;
             FillTileDataRect(p, -1, -1, 255, 257, 0);  // 255 x 257 = 65,535 entries and cells
             return p;
         }(),
         -2, -2, 2, 2},
        {"a plain room again", roomPlan(1, 1, 4, 4, 0), -1, -1, 7, 7},
        {"one entry", TilePlan{{5, 5, 0}}, 3, 3, 7, 7},
        {"no entries", TilePlan{}, -1, -1, 1, 1},
    };
    // Shared by all queries and not cleared here, so Near must replace its contents; appended
    // results would fail the comparison.
    std::vector<size_t> near;
    // One grid indexes every plan in turn as well: what an earlier plan left must not show.
    PlanCells reused;
    const int32_t types[] = {PlanCells::kAnyType, kTileFloor, kTileDirtWall};
    for (const PlanCase& c : cases)
        for (const int32_t type : types) {
            PlanCells cells;
            cells.Index(c.plan, type);
            // Indexed again for each type too, so a change of filter on the same plan must also
            // leave nothing behind.
            reused.Index(c.plan, type);
            const std::vector<uint32_t> listed = listedByScan(c.plan, type);
            EXPECT_EQ(std::vector<uint32_t>(cells.Listed().begin(), cells.Listed().end()), listed)
                << c.what << " type " << type;
            EXPECT_EQ(std::vector<uint32_t>(reused.Listed().begin(), reused.Listed().end()), listed)
                << c.what << " type " << type << " (reused)";
            // 64-bit counters, because one case ends at INT32_MAX: a 32-bit counter would overflow
            // on the increment that should end the loop. Values inside the loop still fit the
            // casts back to 32 bits.
            for (int64_t x = c.left; x <= c.right; ++x)
                for (int64_t y = c.top; y <= c.bottom; ++y) {
                    const std::vector<size_t> expected =
                        scanned(c.plan, static_cast<int32_t>(x), static_cast<int32_t>(y), type);
                    cells.Near(static_cast<int32_t>(x), static_cast<int32_t>(y), near);
                    EXPECT_EQ(near, expected) << c.what << " type " << type << " at " << x << ", " << y;
                    reused.Near(static_cast<int32_t>(x), static_cast<int32_t>(y), near);
                    EXPECT_EQ(near, expected)
                        << c.what << " type " << type << " (reused) at " << x << ", " << y;
                }
        }
}

}  // namespace
}  // namespace ossar
