/*
 * Draws random cells and returns the first that passes the requested tests, or null when the tries
 * run out. The public free-point functions only settle the flags and the source of candidates;
 * they all end in searchFreePoint, which takes a drawing function and a CandidateTests object
 * built for one search. That object is given a window of cells beforehand, so the window and the
 * drawing function have to agree. RandomWallPointOnRoomEdge is a separate loop that looks for a
 * wall on an outline and returns a cell even when it found none.
 */
#include "levellib/population/FreePointSearch.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "levellib/map/BlobRoom.h"
#include "levellib/map/RectRoom.h"
#include "levellib/map/RoomData.h"
#include "levellib/population/CandidateTests.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
// The values RandomIntInRange(0, n) can give: 0..n, or the clamp's 0 and n when n < 0.
int64_t lowestDraw(int32_t n) { return std::min<int64_t>(0, n); }
int64_t highestDraw(int32_t n) { return std::max<int64_t>(0, n); }

// Where rect.x + 1 + RandomIntInRange(0, rect.w - 2) and the same for y can land.
CandidateWindow interiorWindow(const Rect& rect) {
    // With x = 10 and w = 6 the draw is 0..4 and the window 11..15, which leaves out both edges,
    // 10 and 16. With w = 1 the draw can give -1 or 0, so the window is 10..11. The sums are made
    // in 64 bits so that a rectangle near the int32_t limits does not overflow them.
    return {int64_t{rect.x} + 1 + lowestDraw(rect.w - 2), int64_t{rect.y} + 1 + lowestDraw(rect.h - 2),
            int64_t{rect.x} + 1 + highestDraw(rect.w - 2), int64_t{rect.y} + 1 + highestDraw(rect.h - 2)};
}

// Leaves a margin of one cell on each side: x = 0 and w = 8 give -1..9.
CandidateWindow boundsWindow(const Rect& bounds) {
    return {int64_t{bounds.x} - 1, int64_t{bounds.y} - 1, int64_t{bounds.x} + bounds.w + 1,
            int64_t{bounds.y} + bounds.h + 1};
}

// The try loop: draw(x, y) makes the try's draws; a repeated candidate spends its try without
// being tested again.
template <class DrawCandidate>
Ref<Point> searchFreePoint(CandidateTests& tests, DrawCandidate&& draw) {
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t attempt = 0; attempt < kFreePointTries; ++attempt) {
        // The draw comes first so that every try makes its draws, even when the cell was seen
        // before. When draw returns false, x and y are not looked at, but the try is still used
        // up.
        if (!draw(x, y) || !tests.FirstVisit(x, y)) continue;
        if (tests.Passes(x, y)) return NewPoint(x, y);
    }
    return nullptr;
}
// A free cell strictly inside the rectangle: x drawn, then y, every try.
Ref<Point> searchRect(const Rect& rect, const CandidateChecks& checks) {
    CandidateTests tests(checks, interiorWindow(rect));
    return searchFreePoint(tests, [&rect](int32_t& x, int32_t& y) {
        // Two separate statements fix the order, x before y, and the ranges must stay the same as
        // those in interiorWindow.
        x = rect.x + 1 + RandomIntInRange(0, rect.w - 2);
        y = rect.y + 1 + RandomIntInRange(0, rect.h - 2);
        return true;
    });
}
}  // namespace

Ref<Point> GetFreePointInRoom(const RoomBase& room, bool avoidLiquid, bool allowNextToWall,
                              bool allowType19) {
    return GetFreePointInRoomFlagged(room, true, true, true, avoidLiquid, allowNextToWall, allowType19);
}

Ref<Point> GetFreePointInRoomFlagged(const RoomBase& room, bool checkOccupied, bool checkExit, bool checkTrap,
                                     bool avoidLiquid, bool allowNextToWall, bool allowType19) {
    CandidateTests tests({checkOccupied, checkExit, checkTrap, avoidLiquid, allowNextToWall, allowType19},
                         boundsWindow(*room.GetBounds()));
    // The match is on the exact class, so a type derived from BlobRoom would take the general path
    // through GetRandomInteriorPoint below.
    if (typeid(room) == typeid(BlobRoom)) {
        // The room's own draw over its listed interior, without a point made per try.
        const std::vector<Point>& interior = static_cast<const BlobRoom&>(room).GetInteriorCells();
        // An empty interior gives -1, which makes every try fail without a draw, and the search
        // ends in null.
        const auto last = static_cast<int32_t>(interior.size()) - 1;
        return searchFreePoint(tests, [&interior, last](int32_t& x, int32_t& y) {
            if (last < 0) return false;
            const Point& p = interior[static_cast<size_t>(RandomIntInRange(0, last))];
            x = p.x, y = p.y;
            return true;
        });
    }
    return searchFreePoint(tests, [&room](int32_t& x, int32_t& y) {
        const Ref<Point> p = room.GetRandomInteriorPoint();
        // A null point leaves x and y alone and spends the try.
        if (p) x = p->x, y = p->y;
        return p != nullptr;
    });
}

Ref<Point> GetFreePointInRectRoom(const RectRoom& room, bool checkOccupied, bool checkExit, bool checkTrap,
                                  bool avoidLiquid, bool allowNextToWall, bool allowType19) {
    return searchRect(*room.rect,
                      {checkOccupied, checkExit, checkTrap, avoidLiquid, allowNextToWall, allowType19});
}

Ref<Point> GetFreePointInRectRoom(int32_t x, int32_t y, int32_t w, int32_t h, bool checkOccupied,
                                  bool checkExit, bool checkTrap, bool avoidLiquid, bool allowNextToWall,
                                  bool allowType19) {
    return searchRect(Rect(x, y, w, h),
                      {checkOccupied, checkExit, checkTrap, avoidLiquid, allowNextToWall, allowType19});
}

Ref<Point> GetFreePointInRect(int32_t x, int32_t y, int32_t w, int32_t h, bool avoidLiquid,
                              bool allowNextToWall, bool allowType19) {
    return GetFreePointInRectRoom(x, y, w, h, true, true, true, avoidLiquid, allowNextToWall, allowType19);
}

Ref<Point> GetFreePointInRect(const Rect& rect, bool avoidLiquid, bool allowNextToWall, bool allowType19) {
    return GetFreePointInRect(rect.x, rect.y, rect.w, rect.h, avoidLiquid, allowNextToWall, allowType19);
}

Ref<Point> GetFreePointInRoomData(const RoomData& room, bool allowType19) {
    return GetFreePointInRect(room.x, room.y, room.w, room.h, true, true, allowType19);
}

Ref<Point> GetFreePointInRoomDataAllowLiquid(const RoomData& room, bool allowNextToWall) {
    return GetFreePointInRect(room.x, room.y, room.w, room.h, false, allowNextToWall, false);
}

Point RandomWallPointOnRoomEdge(int32_t x, int32_t y, int32_t w, int32_t h) {
    Point cell(x, y);
    for (int32_t attempt = 0; attempt < kWallEdgeTries; ++attempt) {
        // Each try draws a side, then an offset along it. For x = 0, y = 0, w = 5, h = 4 the sides
        // are (0, 0..3), (5, 0..3), (0..4, 0) and (0..4, 4), so the corner (0, 0) can come from
        // two of them.
        switch (RandomIntInRange(0, 3)) {
            case 0:
                cell.Set(x, y + RandomIntInRange(0, h - 1));
                break;
            case 1:
                cell.Set(x + w, y + RandomIntInRange(0, h - 1));
                break;
            case 2:
                cell.Set(x + RandomIntInRange(0, w - 1), y);
                break;
            default:
                cell.Set(x + RandomIntInRange(0, w - 1), y + h);
                break;
        }
        if (IsWallAt(cell.x, cell.y, false)) return cell;
    }
    // The result alone does not show whether a wall was found, so a caller that depends on one has
    // to test the cell again.
    return cell;
}

}  // namespace ossar
