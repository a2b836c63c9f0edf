// The enemy recipes of the five zones, run by PlaceEnemies.
#pragma once

#include "levellib/map/RoomBase.h"

namespace ossar {

// Zone 1, and every zone number without a recipe of its own.
void PlaceEnemiesZone1();
void PlaceEnemiesZone2();
void PlaceEnemiesZone3();
void PlaceEnemiesZone4();
void PlaceEnemiesZone5();
// Zone 5's room recipe, the same on every floor.
void PlaceZone5RoomEnemies(const RoomBase& room, bool isExit);

}  // namespace ossar
