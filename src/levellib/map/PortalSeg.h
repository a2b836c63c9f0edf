// A straight run of a room's wall where a door or corridor may attach.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class PortalSeg {
public:
    PortalSeg() = default;
    // Start, run direction and facing; the length stays as it was (0 for a new run).
    PortalSeg& New(int32_t x, int32_t y, int32_t runDir, int32_t facingDir);

    Point GetStart() const { return start; }
    int32_t GetLength() const { return length; }
    Ref<Point> GetRunVector() const;
    Ref<Point> GetFacingVector() const;
    // start + length run steps.
    Ref<Point> GetEnd() const;
    Ref<Rect> GetRect() const;
    // The part of this run inside other's rectangle, or null.
    Ref<PortalSeg> ClipTo(const PortalSeg& other) const;

    // Cells beyond the start: 0 for a run of one cell.
    int32_t length = 0;
    Point start;
    int32_t runDirection = -1;
    int32_t facing = -1;
};

}  // namespace ossar
