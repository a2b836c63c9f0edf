// What room placement calls in the population steps, behind function pointers until those
// steps exist: the defaults below are the library's own behaviour where it is small, and do
// nothing otherwise. The population code installs its functions at start-up.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"

namespace ossar {

struct PlacementHooks {
    // Ends every pending tile, first to last.
    void (*cleanUpPendingTiles)();
    // Furnishes the shop room with corner (x, y); door may be null.
    void (*placeShopItemsAt)(int32_t x, int32_t y, const Rect* door);
    // A free cell of the rectangle, or null.
    Ref<Point> (*getFreePointInRect)(int32_t x, int32_t y, int32_t w, int32_t h, bool a, bool b, bool c);
    // An item lies on the cell.
    bool (*hasItemAt)(int32_t x, int32_t y);
};

PlacementHooks& placementHooks();
void ResetPlacementHooks();

void CleanUpPendingTiles();

}  // namespace ossar
