/*
 * Answers distance, containment and listing questions about rectangles whose far column and row
 * belong to them. Distances add a horizontal and a vertical gap, and the corner questions share
 * one list of plain cells, so only the methods that return points allocate them.
 */
#include "levellib/map/Rect.h"

#include <algorithm>
#include <array>

#include "levellib/map/RNG.h"

namespace ossar {

namespace {
int32_t far(int32_t start, int32_t extent) {
    // Unsigned addition wraps where a signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(extent));
}

int32_t outside(int32_t p, int32_t lo, int32_t hi) {
    if (p < lo) return lo - p;
    if (p > hi) return p - hi;
    return 0;
}
}  // namespace

Ref<Point> Rect::RandomPoint() const {
    // The column is drawn before the row; swapping the two would give other points from the same
    // seed.
    const int32_t px = RandomIntInRangeReplay(x, far(x, w), -1);
    const int32_t py = RandomIntInRangeReplay(y, far(y, h), -1);
    return NewPoint(px, py);
}

int32_t Rect::DistanceTo(const Point& p) const { return outside(p.x, x, x + w) + outside(p.y, y, y + h); }

StackEx2 Rect::GetAllPoints() const {
    StackEx2 points;
    // Both ends are included, so w = 2 and h = 1 give 3 * 2 = 6 points; a negative extent gives
    // none.
    for (int32_t i = x; i <= x + w; ++i)
        for (int32_t j = y; j <= y + h; ++j) points.Push(NewPoint(i, j));
    return points;
}

std::array<Point, 4> Rect::cornerCells() const {
    return {Point(x, y), Point(x, y + h), Point(x + w, y), Point(x + w, y + h)};
}

StackEx2 Rect::GetCorners() const {
    StackEx2 corners;
    for (const Point& corner : cornerCells()) corners.Push(NewPoint(corner.x, corner.y));
    return corners;
}

int32_t Rect::CornerDistance(const Rect& r) const {
    int32_t best = 999999;
    for (const Point& corner : cornerCells()) best = std::min(best, r.DistanceTo(corner));
    // Both directions are needed. For (0, 0, 2, 20) and (5, 8, 2, 2) the first loop finds 11 at
    // best, while the corner (5, 8) of the second is only 3 from the first. The result never
    // exceeds 999999.
    for (const Point& corner : r.cornerCells()) best = std::min(best, DistanceTo(corner));
    return best;
}

bool Rect::ContainsClearOfCorners(const Rect& r) const {
    for (const Point& corner : cornerCells())
        if (r.Contains(corner)) return false;
    return ContainsRect(r);
}

String Rect::ToString() const {
    return u"[" + fromInt(x) + u", " + fromInt(x + w) + u"] x [" + fromInt(y) + u", " + fromInt(y + h) + u"]";
}

}  // namespace ossar
