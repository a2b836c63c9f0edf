// What the secret rooms of a floor hold: a potion or a guarded treasure in a vault; the locked
// shop's bomb, a caged NPC's key, crates, a cross of traps around a prize, a chest or mimic, a
// room of traps, or enemies in an ordinary secret room.
#pragma once

#include <cstdint>

namespace ossar {

class RoomData;

// Zone 2 fills by variant A, zone 4 by C, every other zone by B. False when a required bomb or
// key found no room: the builder then starts the floor anew.
bool FillSecretRooms();
bool FillSecretRoomsA();
bool FillSecretRoomsB();
bool FillSecretRoomsC();
// A prize in the middle of a 3 x 3 block of coins, each cell guarded.
void FillTreasureSecretRoom(const RoomData& room);

}  // namespace ossar
