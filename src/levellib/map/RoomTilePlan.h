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

// What the entries of a planned room depend on: its box, plan kind, doors, wall type, the pillar
// type kind 1 draws, and the type of its outline entries (kNoOutlineType without them).
struct RoomInterior {
    int32_t x, y, w, h, kind;
    int32_t doorX, doorY, door2X, door2Y;
    bool wideDoor;
    int32_t wallType, pillar, outlineType;
};
constexpr int32_t kNoOutlineType = -2;

// The plan in steps, for a caller that may stop before the interior is needed.
// The draw and the writes of planning (see PlanRoomTiles), without listing any entry.
RoomInterior PlanRoomShape(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t doorX,
                           int32_t doorY, int32_t door2X, int32_t door2Y, bool wideDoor, int32_t wallType);
// plan := the room's outline entries, then its interior entries; no draws, no writes.
void ListRoomEntries(TilePlan& plan, const RoomInterior& room);
// Appends the outline entries; no draws, no writes.
void AppendRoomOutline(TilePlan& plan, const RoomInterior& room);
// Appends the interior entries; no draws, no writes.
void AppendRoomInterior(TilePlan& plan, const RoomInterior& room);

// visit(x, y) for the cells of AppendRectOutline's entries in their order, until a visit returns
// false; false then.
template <class Visit>
bool VisitRectOutline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit&& visit) {
    for (int32_t i = x0; i <= x1; ++i)
        if (!visit(i, y0) || !visit(i, y1)) return false;
    for (int32_t j = y0 + 1; j <= y1 - 1; ++j)
        if (!visit(x0, j) || !visit(x1, j)) return false;
    return true;
}

// visit(const TileData&) for the room's outline entries in plan order, until a visit returns false;
// false then. Without listing them: most room attempts stop at an early outline cell.
template <class Visit>
bool VisitRoomOutline(const RoomInterior& room, Visit&& visit) {
    if (room.outlineType == kNoOutlineType) return true;
    return VisitRectOutline(room.x, room.y, room.x + room.w, room.y + room.h, [&](int32_t i, int32_t j) {
        return visit(TileData{i, j, room.outlineType});
    });
}

}  // namespace ossar
