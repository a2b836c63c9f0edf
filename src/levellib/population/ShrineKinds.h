// Which shrine kinds a floor may get: the run's used kinds, the run-flag rules and the weighted
// choice of a kind; and the one shrine of each zone.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"

namespace ossar {

class Entity;

// False for -1, for a kind already used in the run and for the kinds that the run flags bar.
bool IsShrineKindAllowed(int32_t kind);
// Adds the kind of every shrine of the floor to the run's used kinds.
void MarkLevelShrineKindsUsed();
// At most 200 weighted picks (one draw each) for an allowed kind other than the two excluded;
// the shriner's room also refuses sacrifice, chance and pain. After 200 refusals: glass (2),
// allowed or not.
int32_t PickShrineKind(bool forShriner, int32_t excludeA, int32_t excludeB);
// On the zone's shrine floor (drawn once a run) a shrine of a picked kind; on the others, one
// floor in 50, a trap chest. Returns what was placed, or null.
Ref<Entity> PlaceZoneShrine();

}  // namespace ossar
