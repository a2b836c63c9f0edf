// The zone 2 floor: the room chain, the floor's NPC, a shop, then walls, glowing mushrooms, fake
// walls and a tar monster besides the population.
#pragma once

namespace ossar {

// True when the floor is complete; false when it gave up (CreateMap then tries again).
bool CreateMapZone2();

// The tar monster step: at most one, on a free tar tile. Ends at once when the map holds no tar.
void AddTarMonster();

}  // namespace ossar
