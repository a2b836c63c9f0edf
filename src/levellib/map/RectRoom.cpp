/*
 * Converts a rectangular room to room data and draws a floor cell by arithmetic, without listing
 * cells.
 */
#include "levellib/map/RectRoom.h"

#include "levellib/map/RoomData.h"
#include "levellib/runtime/Random.h"

namespace ossar {

Ref<RoomData> RectRoom::ToRoomData(int32_t kind) const {
    return New<RoomData>(rect->x, rect->y, rect->w, rect->h, kind, false);
}

Ref<Point> RectRoom::GetRandomInteriorPoint() const {
    // With x = 3 and w = 4, walls stand at 3 and 7 and the draw gives 4 to 6.
    const int32_t px = rect->x + 1 + RandomIntInRange(0, rect->w - 2);
    const int32_t py = rect->y + 1 + RandomIntInRange(0, rect->h - 2);
    return NewPoint(px, py);
}

}  // namespace ossar
