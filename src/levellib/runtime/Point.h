// The integer point of the game code and its order.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"

namespace ossar {

class Point {
public:
    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}
    int32_t x = 0;
    int32_t y = 0;
};

inline Ref<Point> NewPoint(int32_t x, int32_t y) { return New<Point>(x, y); }

// x first, then y, as signed values: 1, -1 or 0.
inline int32_t ComparePoints(const Point& a, const Point& b) {
    if (a.x != b.x) return a.x > b.x ? 1 : -1;
    if (a.y != b.y) return a.y > b.y ? 1 : -1;
    return 0;
}

inline bool PointsEqual(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }

}  // namespace ossar
