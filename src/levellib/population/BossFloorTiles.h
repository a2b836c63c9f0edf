// Tile steps of the boss floors: torches and trigger fields, written only where a tile exists.
#pragma once

#include <cstdint>
#include <span>

#include "levellib/map/Rect.h"
#include "levellib/runtime/Point.h"

namespace ossar {

// A torch on each cell's tile, in order; each wall torch costs its replay draw.
void AddTorches(std::span<const Point> cells);
// The bright torches of the final floor: outer radius x 1.6, truncated.
void AddLargeTorches(std::span<const Point> cells);
// stepTrigger 1 on every tile of the cells x0..x1 by y0..y1, x outer.
void SetStepTriggers(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
void SetHitTrigger(int32_t x, int32_t y, int32_t value);
// The room-placement box that every arena fits, and no refusals counted.
void OpenPlacementBox();

}  // namespace ossar
