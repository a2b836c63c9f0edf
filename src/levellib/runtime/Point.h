// The integer point of the game code and its order.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class Point {
public:
    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}

    Point& Set(int32_t px, int32_t py) {
        x = px;
        y = py;
        return *this;
    }
    // Sums, products and turns wrap in 32 bits.
    Ref<Point> Add(const Point& p) const { return New<Point>(wrapAdd(x, p.x), wrapAdd(y, p.y)); }
    Ref<Point> Scale(int32_t k) const { return New<Point>(wrapMul(k, x), wrapMul(k, y)); }
    // A quarter turn about c: the point right of c becomes the point above it.
    Ref<Point> RotateAround(const Point& c) const {
        return New<Point>(wrapAdd(c.x, wrapSub(y, c.y)), wrapAdd(c.y, wrapSub(c.x, x)));
    }
    bool Equals(const Point& p) const { return x == p.x && y == p.y; }
    // "(x, y)" in signed decimal.
    String ToString() const { return u"(" + fromInt(x) + u", " + fromInt(y) + u")"; }

    // Front-end forms that answer null.
    static Ref<Point> Add(const Point&, const Point&) { return nullptr; }
    static Ref<Point> Add(int32_t, int32_t) { return nullptr; }

    int32_t x = 0;
    int32_t y = 0;

private:
    static int32_t wrapAdd(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static int32_t wrapSub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static int32_t wrapMul(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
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
