#include "levellib/map/PlacementHooks.h"

#include "levellib/map/Level.h"

namespace ossar {

namespace {
void noShopItems(int32_t, int32_t, const Rect*) {}
Ref<Point> noFreePoint(int32_t, int32_t, int32_t, int32_t, bool, bool, bool) { return nullptr; }

bool noItem(int32_t, int32_t) { return false; }

void endPendingTiles() {
    std::vector<Ref<Tile>> pending;
    pending.swap(levelState().pendingTiles);
    for (const Ref<Tile>& tile : pending) tile->Die();
}

constexpr PlacementHooks kDefaults{endPendingTiles, noShopItems, noFreePoint, noItem};
constinit PlacementHooks hooks = kDefaults;
}  // namespace

PlacementHooks& placementHooks() { return hooks; }
void ResetPlacementHooks() { hooks = kDefaults; }

void CleanUpPendingTiles() { hooks.cleanUpPendingTiles(); }

}  // namespace ossar
