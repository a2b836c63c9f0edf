// A rectangular room with a stretch of its wall open as a door: door cells are neither wall,
// floor nor outside.
#pragma once

#include "levellib/map/RectRoom.h"
#include "levellib/runtime/GameAssert.h"

namespace ossar {

class RoomWithDoor : public RectRoom {
public:
    RoomWithDoor(const Rect& r, const Rect& d) : RectRoom(r), door(New<Rect>(d)) {
        GameAssert(rect->ContainsRect(*door), u"");
    }

    bool IsWall(int32_t x, int32_t y) const override { return rect->IsOnEdge(x, y) && !door->Contains(x, y); }

    Ref<Rect> door;
};

}  // namespace ossar
