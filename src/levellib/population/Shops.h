// The shop of an ordinary floor, the medic's small shop of some special rooms, and the dead
// shopkeeper's ghost.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"

namespace ossar {

// Furnishes the shop room with corner (x, y): shopkeeper, goods on row y + 5, doors (the cells
// of `doors`, or the recorded shop door cell when null), shop walls and sometimes a wall mimic.
// One shop in four from floor 2 on is locked, once per run.
void PlaceShopItemsAt(int32_t x, int32_t y, const Rect* doors);
// Carves the medic's room at (-200, -207) and puts one good for sale in it.
void PlaceSecondarySpecialShop(bool free, bool wide);
// The shopkeeper's ghost, on the run's ghost floor only.
void PlaceShopkeeperGhostAt(int32_t x, int32_t y);

}  // namespace ossar
