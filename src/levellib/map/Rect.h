// A rectangle of cells (x, y, w, h): columns x .. x + w and rows y .. y + h.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/runtime/Point.h"
#include "levellib/runtime/StackEx.h"

namespace ossar {

class Rect {
public:
    Rect() = default;
    Rect(int32_t px, int32_t py, int32_t pw, int32_t ph) : x(px), y(py), w(pw), h(ph) {}
    // The corners are taken as given, not reordered.
    static Rect FromCorners(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    int32_t GetX() const { return x; }
    int32_t GetY() const { return y; }
    int32_t Right() const { return x + w; }
    int32_t Bottom() const { return y + h; }
    bool Contains(int32_t px, int32_t py) const { return x <= px && px <= x + w && y <= py && py <= y + h; }
    bool Contains(const Point& p) const { return Contains(p.x, p.y); }
    bool ContainsRect(const Rect& r) const {
        return r.x >= x && r.x + r.w <= x + w && r.y >= y && r.y + r.h <= y + h;
    }
    bool IsOnEdge(int32_t px, int32_t py) const {
        return Contains(px, py) && (px == x || py == y || px == x + w || py == y + h);
    }
    // Halves truncated toward zero.
    Ref<Point> Center() const { return NewPoint(x + w / 2, y + h / 2); }
    // A point with both ends included (the right column and bottom row too); always two draws.
    Ref<Point> RandomPoint() const;
    // Manhattan distance from the point to the nearest cell of the rectangle (0 inside).
    int32_t DistanceTo(const Point& p) const;
    // (x, y), (x, y + h), (x + w, y), (x + w, y + h).
    StackEx2 GetCorners() const;
    // Every cell x .. x + w by y .. y + h, column by column.
    StackEx2 GetAllPoints() const;
    // The smallest distance from a corner of either rectangle to the other.
    int32_t CornerDistance(const Rect& r) const;
    // r lies inside this rectangle and holds none of its corners.
    bool ContainsClearOfCorners(const Rect& r) const;
    Ref<Rect> Copy() const { return New<Rect>(*this); }
    // "[x, x+w] x [y, y+h]".
    String ToString() const;

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

private:
    // The corners in GetCorners' order, as plain cells: the distance and containment questions
    // are asked thousands of times a floor.
    std::array<Point, 4> cornerCells() const;
};

}  // namespace ossar
