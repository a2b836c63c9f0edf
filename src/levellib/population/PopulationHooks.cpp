#include "levellib/population/PopulationHooks.h"

#include "levellib/items/Item.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/Shops.h"

namespace ossar {

namespace {
Ref<Point> freePointInRect(int32_t x, int32_t y, int32_t w, int32_t h, bool avoidLiquid, bool allowNextToWall,
                           bool allowType19) {
    return GetFreePointInRect(x, y, w, h, avoidLiquid, allowNextToWall, allowType19);
}

bool hasItemAt(int32_t x, int32_t y) { return Item::GetItemAt(x, y, nullptr) != nullptr; }
}  // namespace

void InstallPopulationHooks() {
    PlacementHooks& hooks = placementHooks();
    hooks.getFreePointInRect = freePointInRect;
    hooks.hasItemAt = hasItemAt;
    hooks.placeShopItemsAt = PlaceShopItemsAt;
}

}  // namespace ossar
