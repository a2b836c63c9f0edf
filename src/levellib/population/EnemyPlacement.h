// The enemies of an ordinary floor: the zone's recipe, then three floor-wide rules (the enemy
// cap of some run flags, the run's lord, the dance-pad deaths).
#pragma once

#include <cstdint>

namespace ossar {

void PlaceEnemies();
// The cap on ordinary enemies that run flags 0x4, 0x40, 0x80 and 0x100 set.
int32_t FloorEnemyCap();
// Up to eight random plain enemies of level 1 die (at most 499 tries).
void KillDancePadEnemies();

}  // namespace ossar
