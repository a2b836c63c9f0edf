// Random searches for a cell on which a new object may stand, and for a wall cell on a room's
// outline. Each draws its candidates from the shared random source, so the number and order of
// draws made here shape the floor.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class RoomBase;
class RectRoom;
class RoomData;

// The tries of a free-point search, and of a wall-edge search.
constexpr int32_t kFreePointTries = 999;
constexpr int32_t kWallEdgeTries = 500;

// A free interior cell of the room (its random point per try), tested for occupants, exits and
// traps, and as asked for liquid, a wall neighbour and floor type 19; null after 999 tries.
Ref<Point> GetFreePointInRoom(const RoomBase& room, bool avoidLiquid, bool allowNextToWall, bool allowType19);

// The same over the room's random point, each test switched by its flag.
Ref<Point> GetFreePointInRoomFlagged(const RoomBase& room, bool checkOccupied, bool checkExit, bool checkTrap,
                                     bool avoidLiquid, bool allowNextToWall, bool allowType19);

// A free cell strictly inside the room's rectangle (x drawn, then y, every try), each test
// switched by its flag; null after 999 tries.
Ref<Point> GetFreePointInRectRoom(const RectRoom& room, bool checkOccupied, bool checkExit, bool checkTrap,
                                  bool avoidLiquid, bool allowNextToWall, bool allowType19);
Ref<Point> GetFreePointInRectRoom(int32_t x, int32_t y, int32_t w, int32_t h, bool checkOccupied,
                                  bool checkExit, bool checkTrap, bool avoidLiquid, bool allowNextToWall,
                                  bool allowType19);

// GetFreePointInRectRoom over Rect(x, y, w, h) with the occupant, exit and trap tests on.
Ref<Point> GetFreePointInRect(int32_t x, int32_t y, int32_t w, int32_t h, bool avoidLiquid,
                              bool allowNextToWall, bool allowType19);
Ref<Point> GetFreePointInRect(const Rect& rect, bool avoidLiquid, bool allowNextToWall, bool allowType19);

// Over the room's rectangle, avoiding liquid, next to walls allowed.
Ref<Point> GetFreePointInRoomData(const RoomData& room, bool allowType19 = true);
// Over the room's rectangle, liquid allowed, never on floor type 19.
Ref<Point> GetFreePointInRoomDataAllowLiquid(const RoomData& room, bool allowNextToWall);

// A wall cell on the rectangle's outline, 500 tries of a side and a cell; when none is a wall,
// the last candidate; the far corner (x + w, y + h) is never drawn.
Point RandomWallPointOnRoomEdge(int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace ossar
