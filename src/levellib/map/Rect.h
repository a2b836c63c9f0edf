// A rectangle of cells (x, y, w, h): columns x .. x + w and rows y .. y + h.
#pragma once

#include <cstdint>

#include "levellib/runtime/Point.h"

namespace ossar {

class Rect {
public:
    Rect() = default;
    Rect(int32_t px, int32_t py, int32_t pw, int32_t ph) : x(px), y(py), w(pw), h(ph) {}

    // A point with both ends included (the right column and bottom row too); always two draws.
    Ref<Point> RandomPoint() const;

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

}  // namespace ossar
