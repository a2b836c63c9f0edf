// The zone 2 floor: the room chain, the floor's NPC, a shop, then walls, glowing mushrooms, fake
// walls and a tar monster besides the population.
#pragma once

namespace ossar {

class RoomData;

// True when the floor is complete; false when it gave up (CreateMap then tries again).
bool CreateMapZone2();

// Two plain mushroom lights in opposite corners of the start room (one draw picks the pair),
// then one at each corner of every shop that is not beside a door.
void PlaceGlowingMushrooms(const RoomData& startRoom);
// Up to k (drawn 0..3) random dirt walls outside the start corner become floor with a fake wall;
// 49 tries at most.
void AddFakeWalls();
// The tar monster step: at most one, on a free tar tile. Ends at once when the map holds no tar.
void AddTarMonster();

}  // namespace ossar
