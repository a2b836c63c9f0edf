// Passes over the level lists and the position queries asked of them.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Entity;

// Kills every entity marked to die, in entity-list order.
void DieAllFlaggedEntities();
// Kills every object of the render list that is neither persistent nor a player, tiles included,
// then empties the dead list.
void DieAllNonPersistentEntities();
// The per-beat update of every player and object, then last positions.
void UpdateAllEntities();

// The nearest living player (and follower, when asked); 99999 when none counts.
float DistanceToClosestPlayer(int32_t x, int32_t y, bool includeFollowers);
// The destination of the exit at (x, y), comparing positions; (-4, -4) when there is none.
Ref<Point> GetExitDestination(int32_t x, int32_t y);
// The destination of the exit at (x, y) without making a point, or null when there is none.
const Point* FindExitDestination(int32_t x, int32_t y);
bool IsSpecialExitAt(int32_t x, int32_t y);
// A door (103, 106, 118 or a closed 111) right, below, left or above the cell.
bool IsNextToDoor(int32_t x, int32_t y);
// One of the four unit steps; always two draws.
Ref<Point> RandomOrthogonalDirection();
// The first follower at exactly (x, y).
Ref<Entity> FindPositionedObjectAt(int32_t x, int32_t y);

}  // namespace ossar
