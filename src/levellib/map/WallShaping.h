// Reshaping the walls of a carved floor: dirt padding around the map, walls opened into rooms,
// pillars in open spaces and torches on random walls.
#pragma once

#include <cstdint>

namespace ossar {

// Every wall takes a two-step random walk (four draws); each empty cell on a walk becomes a
// type-101 dirt wall.
void PadWalls();
// Appends a random walk of n steps (at least one) from (x, y) to the padding list.
void AppendRandomSteps(int32_t x, int32_t y, int32_t n);
// Turns count x fraction (truncated) walls next to floor into plain floor, at most 499 tries.
void RemoveSomeWallsAwayFromCorridors(float fraction, bool include101, int32_t maxDigStrength);
// Up to six type-100 pillars on open floor away from walls, the player and NPCs.
void AddSomePillarsInOpenSpace();
// Smallest distance from (x, y) to a living NPC; 99999 when there is none.
float DistanceToNearestNPC(int32_t x, int32_t y);
// 5000 tries to put torches on dirt and shop walls at least 4 away from any light.
void PlaceTorchesAnywhere();
// Fills the wall-point list with every wall (or only those within the camera's view).
void CollectWallPoints(bool all);

}  // namespace ossar
