// The special rooms that visit a run (transmogrifier, arena, blood, glass and food shops,
// conjurer, shriner, pawnbroker): a closed room carved at (-200, -200), reached through a cracked
// dirt wall of the floor and left by a travel rune.
#pragma once

#include <cstdint>

namespace ossar {

enum SpecialRoomType : int32_t {
    kSpecialTransmogrifier = 1,
    kSpecialArena = 2,
    kSpecialBloodShop = 3,
    kSpecialGlassShop = 4,
    kSpecialFoodShop = 5,
    kSpecialConjurer = 6,
    kSpecialShriner = 7,
    kSpecialPawnbroker = 8,
};

// Builds the room of the lowest kind whose floor is the current one; at most one per floor.
void ProcessSpecialRooms();
// Builds the room of the kind (1..8); with addCrackedWall the floor gets its entrance first.
// Widens the room-placement bounds for the rest of the floor.
void AddSpecialRoom(int32_t kind, bool addCrackedWall);
// Cracks a random dirt wall beside a floor cell and makes it the return point. A floor without
// such a wall gets no entrance (no draw, return point unchanged).
void AddCrackedWallForSpecialRoom(int32_t kind);

// The destroy trigger that the kind's cracked wall carries.
int32_t SpecialRoomWallTrigger(int32_t kind);

// Where the run keeps each kind's floor: the index of its (floor, depth) pair among the eight
// special-room points.
int32_t SpecialRoomPointIndex(int32_t kind);

// The furnishing of the kind's room (SpecialRoomContents.cpp).
void FillSpecialRoom(int32_t kind);
// The food shop's heart item for r (0..100).
const char16_t* HeartContainerFor(int32_t r);

}  // namespace ossar
