// The start room of a boss floor with its corridor, the four preset enemies that may seal it,
// and the two hard-mode minibosses of a boss floor.
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

// The room around (0, 0) and the corridor up through its top wall; tileset -1 keeps the
// default for the corridor mouth.
void CreateBossEntryRoom(const String& bossName, int32_t mouthTileset);
void CreateBossEntryRoomDefault(const String& bossName);
// Four enemies at the corners of the room, preset ids first; at least one id must be given.
void PlaceStartEnemies();
// Two minibosses chosen by zone, near (x1, y1) and near (x2, y2).
void PlaceBossFloorMinibosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace ossar
