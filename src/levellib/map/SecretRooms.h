// Secret rooms hollowed out of solid rock once the rest of the floor is built.
#pragma once

#include <cstdint>

#include "levellib/map/RoomData.h"

namespace ossar {

// Carves up to count rooms (at least one when any fits); once a run one of them may be the rock
// secret room.
void CreateSecretRooms(int32_t count);
// The largest candidate anchored at tile (x, y), or null when the rock there is not solid.
Ref<SecretRoomData> FindSecretRoomAt(int32_t x, int32_t y);

}  // namespace ossar
