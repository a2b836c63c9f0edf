// Carving rooms into the tile map: tile plan, liquid, writing, and the room list.
#pragma once

#include <cstdint>

#include "levellib/map/RoomData.h"

namespace ossar {

class TrialMap;

struct RoomDoors {
    int32_t x = -1;
    int32_t y = -1;
    int32_t x2 = -1;
    int32_t y2 = -1;
    bool wide = false;
};

// Kind -1 picks a plan at random. With checkOccupied the room's tiles are pending tiles and
// an occupied cell (a wall, with overwriteWalls) refuses the room.
bool CreateRoom(int32_t x, int32_t y, int32_t w, int32_t h, bool checkOccupied, int32_t kind,
                const RoomDoors& doors, int32_t wallType, bool overwriteWalls, bool allowLiquid);
bool CreateRoom(int32_t x, int32_t y, int32_t w, int32_t h, bool checkOccupied, int32_t kind,
                bool allowLiquid = true);
// Written straight into the tile map without doors or occupancy test; `ignored` is not read.
bool CreateRoomAt(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t wallType, int32_t ignored,
                  bool allowLiquid);
bool CreateRoomPlain(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind);
// CreateRoomAt's draws, tile changes and recorded kind for a plan that writes no tiles while
// planned (not kind 7), with the cells written to the trial map. Zones 4 and 5 only: the room
// area of zones 1 to 3 is not looked at.
bool TryRoomAt(TrialMap& map, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t wallType,
               bool allowLiquid);
// Appends a room of the last carved kind to the room list.
Ref<RoomData> AddRoomData(int32_t x, int32_t y, int32_t w, int32_t h);

Ref<RoomData> CreateFirstRoom();
void CreateSarcophagusMap();
// Border walls on every empty cell beside a tile, then enclosed border tiles become dirt.
void CreateIndestructibleBorder();

// Single-precision chance of a catacomb room on the floor.
float CatacombChance(int32_t currentLevel);

}  // namespace ossar
