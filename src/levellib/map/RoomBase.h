// A room of the floor plan: which cells are its walls, its floor and outside it.
#pragma once

#include <cstdint>

#include "levellib/map/PortalSeg.h"
#include "levellib/map/Rect.h"
#include "levellib/runtime/StackEx.h"

namespace ossar {

class RoomBase {
public:
    virtual ~RoomBase() = default;

    virtual bool IsWall(int32_t x, int32_t y) const = 0;
    virtual bool IsOutside(int32_t x, int32_t y) const = 0;
    virtual Ref<Rect> GetBounds() const = 0;
    // A floor cell: part of the room and not a wall.
    virtual bool IsInterior(int32_t x, int32_t y) const = 0;
    // One draw over the floor cells; null without a draw when the room has none.
    virtual Ref<Point> GetRandomInteriorPoint() const;

    // The floor cells of the bounds, column by column.
    StackEx2 GetInteriorPoints() const;
    // The wall runs: top walls, right walls, bottom walls, left walls.
    StackEx3 GetPortalSegs() const;
};

}  // namespace ossar
