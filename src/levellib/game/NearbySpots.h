// Free spots beside a tile, and the object on a tile.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class RenderableObject;

// The first of (0,0), (-1,0), (1,0), (0,-1), (0,1), the four diagonals and the four cells two
// away, that has a tile, no solid entity, no living player and no object; null when none.
Ref<Point> FindNearbyFreeSpot(int32_t x, int32_t y, bool skipBorder);
// The object on the tile: objects answer whether they stand on a tile only in the front end, so
// there is none.
Ref<RenderableObject> GetObjectAt(int32_t x, int32_t y, bool includeFlagged);

}  // namespace ossar
