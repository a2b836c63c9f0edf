/*
 * Represents a wall run as a start, a direction and a step count, and derives its end and
 * rectangle from them on each call, so changing start or length needs no other update. ClipTo
 * works on a copy and leaves both runs as they were.
 */
#include "levellib/map/PortalSeg.h"

#include <algorithm>
#include <cstdlib>

#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Util.h"

namespace ossar {

PortalSeg& PortalSeg::New(int32_t x, int32_t y, int32_t runDir, int32_t facingDir) {
    start = Point(x, y);
    runDirection = runDir;
    facing = facingDir;
    return *this;
}

Ref<Point> PortalSeg::GetRunVector() const { return DirectionToPoint(runDirection); }
Ref<Point> PortalSeg::GetFacingVector() const { return DirectionToPoint(facing); }

Ref<Point> PortalSeg::GetEnd() const { return start.Add(*GetRunVector()->Scale(length)); }

// A run may go toward smaller coordinates; the minimum and absolute difference keep the extents
// non-negative, as Contains needs.
Ref<Rect> PortalSeg::GetRect() const {
    const Ref<Point> end = GetEnd();
    return ossar::New<Rect>(std::min(start.x, end->x), std::min(start.y, end->y), std::abs(end->x - start.x),
                            std::abs(end->y - start.y));
}

Ref<PortalSeg> PortalSeg::ClipTo(const PortalSeg& other) const {
    Ref<PortalSeg> clip = ossar::New<PortalSeg>(*this);
    if (clip->length < 0) return nullptr;
    const Ref<Rect> r = other.GetRect();
    const Ref<Point> step = clip->GetRunVector();
    // Shortening with each move of the start keeps the end fixed. A run from x = 2 with length 5,
    // against columns 4 to 6, gets start 4 and length 3 here; the next loop trims it to length 2.
    while (!r->Contains(clip->start)) {
        clip->start = *clip->start.Add(*step);
        if (--clip->length < 0) return nullptr;
    }
    while (!r->Contains(*clip->GetEnd())) {
        GameAssert(clip->length > 0, u"");
        --clip->length;
    }
    GameAssert(clip->length >= 0, u"");
    return clip;
}

}  // namespace ossar
