// Small map operations shared by the zone builders and the level entry.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Point.h"

namespace ossar {

class RoomBase;
class Tile;

// One of the eight neighbours is an ordinary wall.
bool HasAdjacentOrdinaryWall(int32_t x, int32_t y);
// The run's zone order: four saved-seed shuffle draws, then 1..5 (5..1 with run flag 0x4).
std::vector<int32_t> BuildZoneOrder();
// The two boss-floor minibosses, only when harder bosses are on.
void PlaceHarderBossFloorMinibosses(int32_t a, int32_t b, int32_t c, int32_t d);
// Level::DistanceToNearestLightSource(tile) < distance, decided by the first light near enough
// instead of the nearest one.
bool IsLightSourceNearerThan(const Tile& tile, float distance);
// Diamond or gold in a random uncracked dirt wall.
void PlaceResourceWall();

}  // namespace ossar
