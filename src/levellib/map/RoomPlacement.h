// Attaching new rooms to the rooms of a floor: by a corridor in zones 1 to 3, wall to wall in
// zone 4, along the wall runs of the central hall in zone 5. None asks the builder to retry.
#pragma once

#include <cstdint>

#include "levellib/map/RoomData.h"
#include "levellib/map/RoomWithDoor.h"
#include "levellib/runtime/StackEx.h"

namespace ossar {

// An ordinary room (kind chosen by the carving) attached to the parent, or to a random wall
// tile when parent is null.
Ref<RoomData> PlaceRoomDataZone1(const RoomData* parent);
Ref<RoomData> PlaceRoomDataZone2(const RoomData* parent);
Ref<RoomData> PlaceRoomDataZone3(const RoomData* parent);
// A room attached to the parent (a new record on the room list), or null: in the room chains,
// one of the three above.
using RoomDataPlacer = Ref<RoomData> (*)(const RoomData* parent);
// A parent touching an axis attaches at (0, 0) without a search; when that cell is no wall exit,
// every attempt on the parent is refused after the same draws while the map stands. Then makes
// the draws and changes of `attempts` such attempts and answers true; otherwise false, with
// nothing done. Not while a draw observer watches.
bool SkipRefusedAttachments(RoomDataPlacer placer, const RoomData* parent, int32_t attempts);
// A room of the kind (3 shop, 5 and 7 secret rooms, others ordinary).
Ref<RoomData> PlaceRoomZone1(int32_t kind, const RoomData* parent);
Ref<RoomData> PlaceRoomZone2(int32_t kind, const RoomData* parent);
Ref<RoomData> PlaceRoomZone3(int32_t kind, const RoomData* parent);
// The parent is drawn from the room list, never a secret room.
Ref<RoomData> PlaceRoomZone4(int32_t kind);

Ref<RoomWithDoor> PlaceRoomZone5(StackEx3& segs, int32_t w, int32_t h, int32_t minDistance, int32_t kind = 0);
Ref<RoomWithDoor> FindRoomAtPortal(const PortalSeg& seg, int32_t w, int32_t h, int32_t minDistance);
void CreateRoomZone5(const RoomWithDoor& room, int32_t kind);

// The tries of an attachment-point or parent search before it raises (tests lower it).
int64_t& roomPlacementSearchLimit();
constexpr int64_t kRoomPlacementSearchLimit = 1'000'000;

}  // namespace ossar
