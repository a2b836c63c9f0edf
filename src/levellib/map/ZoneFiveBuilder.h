// The zone 5 floor: a hallway of free shape from the start room behind a wired door, a
// miniboss room and four small rooms along its walls, the exit in the miniboss room, wire from
// the exit through every room to its doors, a shop on the hallway, then the population.
#pragma once

#include "levellib/map/BlobRoom.h"
#include "levellib/map/RoomData.h"
#include "levellib/runtime/IntPointStack.h"

namespace ossar {

// True when the floor is complete; false when it gave up (CreateMap then tries again). A room
// that finds no place starts the builder over with restart set.
bool CreateMapZone5(bool restart);

// The hallway beside the start room turned by the four shape draws (m, r, t, q), in order.
Ref<BlobRoom> DrawHallwayShape(const RoomData& start);
// The three-cell door between the start room and the hallway (given by its wall runs), with a
// wired door in the middle.
void PlaceEntryDoor(const RoomData& start, const StackEx3& hallwaySegs);
// The index of the point farthest from the start in steps (|x| + |y|); the first of equals.
int32_t FarthestFromStart(const IntPointStack& points);
// Joins the room's first wire node (the exit, else its first door node) to its other nodes: door
// nodes, the start point, or one drawn internal node when the room is a leaf with open floor.
void WireRoom(const RoomBase& room);

}  // namespace ossar
