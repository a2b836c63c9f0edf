// The strong enemies of a floor: the hard-mode minibosses and tough sarcophagi of a room, the
// extra minibosses of the exit room, and a miniboss next to a given cell.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/map/RoomBase.h"

namespace ossar {

// In the all-zones run two rare finds first; then, in hard mode and outside the exit room,
// the room's minibosses and tough sarcophagi.
void PlaceMinibosses(const RoomBase& room, bool isExit);
// The exit room's minibosses: the first on the exit cell, the rest on free dry cells.
// Places nothing when the floor has no exit.
void PlaceExtraMinibosses(const RoomBase& room);
// The extra minibosses, then the shopkeeper ghost on the exit cell (when its floor has come).
void PlaceExitRoomMinibossesAndGhost(const RoomBase& room);
// How far from its point SpawnMinibossNear looks when its block has no free floor cell.
inline constexpr int32_t kMinibossRingLimit = 12;
// A miniboss on one of the free floor cells of the 2 x 2 block at (x, y), drawn; when none is
// free, on the nearest free floor cell around (x, y) within kMinibossRingLimit rings, without a
// draw; null when there is none either.
Ref<Enemy> SpawnMinibossNear(int32_t x, int32_t y, int32_t typeId);
// "sarcsPerRoom" of the hard-mode element.
int32_t GetHardModeSarcsPerRoom();

}  // namespace ossar
