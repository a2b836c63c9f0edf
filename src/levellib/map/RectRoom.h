// A rectangular room: walls on the rectangle's edge, floor inside.
#pragma once

#include "levellib/map/RoomBase.h"

namespace ossar {

class RoomData;

class RectRoom : public RoomBase {
public:
    RectRoom() = default;
    explicit RectRoom(const Rect& r) : rect(New<Rect>(r)) {}
    // Stores the given rectangle itself.
    RectRoom& SetRect(Ref<Rect> r) {
        rect = std::move(r);
        return *this;
    }
    Ref<RoomData> ToRoomData(int32_t kind) const;

    bool IsWall(int32_t x, int32_t y) const override { return rect->IsOnEdge(x, y); }
    bool IsOutside(int32_t x, int32_t y) const override { return !rect->Contains(x, y); }
    Ref<Rect> GetBounds() const override { return rect->Copy(); }
    bool IsInterior(int32_t x, int32_t y) const override {
        return !IsOutside(x, y) && x != rect->x && y != rect->y && x != rect->x + rect->w &&
               y != rect->y + rect->h;
    }
    // x first, then y; with w or h below 2 the empty range gives its upper bound.
    Ref<Point> GetRandomInteriorPoint() const override;

    Ref<Rect> rect;
};

}  // namespace ossar
