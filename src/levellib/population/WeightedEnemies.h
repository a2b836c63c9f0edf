// The zone-5 extra enemies: one kind per point, chosen by weight among the kinds used least.
#pragma once

#include <cstdint>

#include "levellib/runtime/StackEx.h"

namespace ossar {

// Shuffles the points, then creates one enemy at each.
void PlaceWeightedEnemies(StackEx2& points);
// PlaceWeightedEnemies over a new list that holds only (x, y).
void PlaceWeightedEnemiesAtPoint(int32_t x, int32_t y);

}  // namespace ossar
