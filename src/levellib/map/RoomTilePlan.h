// The tile plan of a rectangular room: its cells with their types, in the order they are written.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/tiles/TileData.h"

namespace ossar {

using TilePlan = std::vector<TileData>;

// The outline of (x0, y0)-(x1, y1): rows y0 and y1 column by column, then the side columns.
void AppendRectOutline(TilePlan& plan, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type);
// Every cell strictly inside (x0, y0)-(x1, y1), column by column.
void FillTileDataRect(TilePlan& plan, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type);

// The plan of a room of the plan kind. Kind 1 makes one draw; kind 7 writes its outline at once.
TilePlan PlanRoomTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t doorX, int32_t doorY,
                       int32_t door2X, int32_t door2Y, bool wideDoor, int32_t wallType);
// plan := the same plan, in the storage the plan already has.
void PlanRoomTiles(TilePlan& plan, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t doorX,
                   int32_t doorY, int32_t door2X, int32_t door2Y, bool wideDoor, int32_t wallType);

// What the interior of a planned room depends on: its box, plan kind, doors, wall type, and the
// pillar type kind 1 draws.
struct RoomInterior {
    int32_t x, y, w, h, kind;
    int32_t doorX, doorY, door2X, door2Y;
    bool wideDoor;
    int32_t wallType, pillar;
};

// The plan in two steps, for a caller that may stop before the interior is needed.
// plan := the outline entries, with the draw and the writes of planning (see PlanRoomTiles).
RoomInterior PlanRoomOutline(TilePlan& plan, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind,
                             int32_t doorX, int32_t doorY, int32_t door2X, int32_t door2Y, bool wideDoor,
                             int32_t wallType);
// Appends the interior entries; no draws, no writes.
void AppendRoomInterior(TilePlan& plan, const RoomInterior& room);

}  // namespace ossar
