#include "levellib/enemies/PendingCrates.h"

#include <cstdint>

#include "levellib/enemies/Crate.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/game/NearbySpots.h"

namespace ossar {

namespace {
struct Spot {
    int32_t x = -1;
    int32_t y = 0;
};

// Moves the spot onto the nearest free cell, when there is one, and brings the object back into
// play there; the spot then moves one cell down for the next object.
void land(Spot& spot, Entity& object) {
    if (const Ref<Point> free = FindNearbyFreeSpot(spot.x, spot.y, false)) {
        spot.x = free->x;
        spot.y = free->y;
    }
    object.x = spot.x;
    object.y = spot.y;
    object.outOfPlay = false;
    if (auto* mobile = dynamic_cast<MobileEntity*>(&object)) mobile->liquidExempt = false;
    ++spot.y;
}

// A landed crate that would drop a bomb drops nothing instead, and crates of types 2 and 4 take a
// knock from the fall. Breaking open (all but type 3, and those two only once at no health) is
// the front end's, so nothing else happens here.
void settleCrate(Entity& object) {
    object.collides = true;
    auto* crate = dynamic_cast<Crate*>(&object);
    if (!crate) return;
    if (crate->contentsCode == -3) crate->contentsCode = -1;
    if (crate->crateType == 2 || crate->crateType == 4) --crate->health;
}
}  // namespace

void OpenPendingCrates() {
    LevelLists& lists = levelLists();
    Spot spot;
    while (const Ref<Entity> crate = lists.pendingCrates.TakeFirst()) {
        land(spot, *crate);
        settleCrate(*crate);
    }
    while (const Ref<Entity> gargoyle = lists.pendingGargoyles.TakeFirst()) land(spot, *gargoyle);
}

}  // namespace ossar
