// Copies a generated floor into a level record: the two tile grids, the enemies, the items and
// their holders, the traps, the shrines and the run's carry-over state. Reads game state only.
#pragma once

#include <memory>

#include "levellib/api/LevelDataRecord.h"

namespace ossar {

// The tile window of the main map and of the area where special rooms are built.
struct TileWindow {
    int32_t x0;
    int32_t y0;
    int32_t width;
    int32_t height;
};
inline constexpr TileWindow kMapWindow{-100, -100, 200, 200};
inline constexpr TileWindow kSpecialRoomWindow{-225, -225, 50, 50};

std::unique_ptr<LevelDataRecord> BuildLevelData();

// The parts, in the order BuildLevelData fills them.
// The grids of the main map and of the special-room area, from one walk of the tile map; the
// two windows do not overlap.
void AddTileGrids(LevelDataRecord& record);
void AddEnemyViews(LevelDataRecord& record);
void AddItemViews(LevelDataRecord& record);
void AddTrapViews(LevelDataRecord& record);
void AddShrineViews(LevelDataRecord& record);
// The floor's boss, 0 before floor 4.
uint8_t FloorBossNumber();

}  // namespace ossar
