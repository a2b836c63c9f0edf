/*
 * Changes the floor tile of a cell and removes its trap where the effect calls for it. Each public
 * call passes effectAllowed first, so a refused cell keeps both tile and trap. Hot coals and ice
 * share one routine and differ only in which type is the element and which its opposite.
 */
#include "levellib/enemies/FloorEffects.h"

#include "levellib/enemies/LevelPasses.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
constexpr int32_t kFloor = 0;
constexpr int32_t kWater = 4;
constexpr int32_t kDeepWater = 5;
constexpr int32_t kHotCoals = 10;
constexpr int32_t kIce = 11;

bool effectAllowed(int32_t x, int32_t y) {
    return GetExitDestination(x, y)->x == -4 && Level::IsFloorAt(x, y);
}

void killTrapAt(int32_t x, int32_t y, bool permanentToo) {
    Ref<Trap> trap = Trap::GetTrapAt(x, y);
    if (trap && (permanentToo || !trap->permanent)) trap->Die();
}

// Water dries, the opposite element turns to water, anything else becomes the element.
void leaveElementAt(int32_t x, int32_t y, int32_t element, int32_t opposite) {
    if (!effectAllowed(x, y)) return;
    const int32_t type = Level::GetTileTypeAt(x, y);
    // For hot coals, ice (11) turns to water (4); a second call on that cell, if still allowed,
    // gives floor (0), and a third gives coals (10).
    if (type == opposite) {
        Level::SetTileAt(x, y, kWater, -1);
    } else if (type == kWater || type == kDeepWater) {
        Level::SetTileAt(x, y, kFloor, -1);
    } else {
        // Only this branch removes a trap, permanent ones included; melting and drying leave it in
        // place.
        killTrapAt(x, y, true);
        Level::SetTileAt(x, y, element, -1);
    }
}
}  // namespace

void LeaveHotCoalsAt(int32_t x, int32_t y) { leaveElementAt(x, y, kHotCoals, kIce); }

void LeaveIceAt(int32_t x, int32_t y) { leaveElementAt(x, y, kIce, kHotCoals); }

void LeaveTileAt(int32_t x, int32_t y, int32_t type) {
    if (!effectAllowed(x, y)) return;
    Level::SetTileAt(x, y, type, -1);
    killTrapAt(x, y, false);
}

}  // namespace ossar
