// The traps of an ordinary floor: per zone and floor a recipe of draws per room, the trap kinds
// of zones 3 to 5, the search for a trap's cell, and zone 4's fire trap in a wall.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"

namespace ossar {

class RoomData;
class Trap;

// Dispatches by the current zone (any zone but 2..5 takes zone 1's recipe).
void PlaceTraps();
void PlaceTrapsZone1();
void PlaceTrapsZone2();
void PlaceTrapsZone3();
void PlaceTrapsZone4();
void PlaceTrapsZone5();

// One trap of the zone's kinds in the room rectangle: one draw (r 0..100, or one weighted pick
// in zone 5) and then PlaceTrapInRoom.
Ref<Trap> PlaceRandomTrapZone3(int32_t x, int32_t y, int32_t w, int32_t h);
Ref<Trap> PlaceRandomTrapZone4(int32_t x, int32_t y, int32_t w, int32_t h);
Ref<Trap> PlaceRandomTrapZone5(int32_t x, int32_t y, int32_t w, int32_t h);

// At most 200 free cells of the rectangle (shrunk by one on each side for a diagonal bounce
// trap), refusing a cell above a wall, beside a door, on a wired tile, or, for a bounce trap,
// touching another bounce trap. Null after 200 failed tries; direction -1 lets the trap choose.
Ref<Trap> PlaceTrapInRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t direction);
Ref<Trap> PlaceTrapInRoom(const RoomData& room, int32_t kind, int32_t direction);
Ref<Trap> PlaceTrapInRoom(const RoomData& room, int32_t kind);

// Zone 4: one fire trap in an ordinary wall with floor on the side it faces; at most 500 tries.
// A floor without ordinary walls gets none (no draw).
Ref<Trap> PlaceZone4FireTrap();

}  // namespace ossar
