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

}  // namespace ossar
