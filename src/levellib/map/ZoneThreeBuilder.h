// The zone 3 floor: the split between its hot and cold halves, the room chain with its exit out
// of sight of the start, a shop, corridor walls opened into floor, then the population.
#pragma once

#include <cstdint>

#include "levellib/map/RoomChain.h"

namespace ossar {

// True when the floor is complete; false when it gave up (CreateMap then tries again).
bool CreateMapZone3();

// The hot/cold split direction from two raw steps of the shared random source (a pending saved
// seed first, then cleared).
void DrawHotSideSplit();
// One unit first, then shop attempts while the budget lasts; a spent budget leaves no shop.
void PlaceZoneThreeShop(PlacementBudget& budget);
// An exit at the cell would lie within sight of the start: the builder gives up.
bool IsExitInStartView(int32_t x, int32_t y);

}  // namespace ossar
