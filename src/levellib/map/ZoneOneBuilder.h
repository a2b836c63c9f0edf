// The zone 1 floor (and that of any zone without its own builder): a chain of rooms from the
// start room, the exit, the floor's NPC, a shop, walls around all floor, then the population.
#pragma once

#include <cstdint>

#include "levellib/map/RoomChain.h"

namespace ossar {

class RoomData;

// True when the floor is complete; false when it gave up (CreateMap then tries again).
bool CreateMapZone1();
// The locked exit stairs on a plain floor cell of the room, not above a wall nor next to a door;
// false after 499 failed tries.
bool PlaceExit(RoomData& room);
// Torches on the walls of every room and then the start room, as many as the floor allows.
void PlaceRoomTorches();

}  // namespace ossar
