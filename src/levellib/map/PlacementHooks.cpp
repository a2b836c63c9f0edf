/*
 * Keeps the one table of functions that room placement calls through, replaceable at run time and
 * restorable to its defaults. By default only the clean-up does work; the others place or find
 * nothing.
 */
#include "levellib/map/PlacementHooks.h"

#include "levellib/map/Level.h"

namespace ossar {

namespace {
void noShopItems(int32_t, int32_t, const Rect*) {}
Ref<Point> noFreePoint(int32_t, int32_t, int32_t, int32_t, bool, bool, bool) { return nullptr; }

bool noItem(int32_t, int32_t) { return false; }

// Each pending tile ends as a tile's death does: one tile change.
void endPendingTiles() {
    LevelState& state = levelState();
    // Read before Clear, which zeroes the count.
    const auto ended = static_cast<uint32_t>(state.pendingTiles.Count());
    state.tileChangeCount = static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) + ended);
    state.pendingTiles.Clear();
}

constexpr PlacementHooks kDefaults{endPendingTiles, noShopItems, noFreePoint, noItem};
// Initialised at compile time, so start-up code can install functions without being overwritten
// later.
constinit PlacementHooks hooks = kDefaults;
}  // namespace

PlacementHooks& placementHooks() { return hooks; }
void ResetPlacementHooks() { hooks = kDefaults; }

void CleanUpPendingTiles() { hooks.cleanUpPendingTiles(); }

}  // namespace ossar
