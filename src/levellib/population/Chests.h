// Crates, chests, mimics and the locked chest of an ordinary floor, placed late in its
// population, each in a random ordinary room.
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

// Room draws and cell attempts of the crate and chest steps.
constexpr int32_t kRoomDraws = 99;
constexpr int32_t kCellAttempts = 40;

// A crate or barrel, or (from depth 2 on, 3 in 100) a trap chest.
void PlaceCrateOrTrapChestAt(int32_t x, int32_t y);
// One crate, barrel or trap chest in a random ordinary room.
void PlaceCrateOrBarrel();
// Spends the floor's remaining chests: the zone's diamonds first, then chests and at most one
// mimic; a weapon chest first when asked (floor 1 of zone 1).
void PlaceChests(bool weaponChest);
// Sometimes turns two unfilled chests into a key and a locked chest.
void PlaceLockedChests();

// The weapon of a weapon chest by its two draws (a: material, b: kind).
String WeaponChestItem(int32_t a, int32_t b);

}  // namespace ossar
