// Light values, line of sight and which tiles a player sees.
#pragma once

#include <cstdint>

namespace ossar {

// The value of the cell in the light grids (the second grid when asked); 0 outside them. The
// grids follow the map bounds and are cleared once per frame.
float GetMapTileLightValue(int32_t x, int32_t y, bool second);
// Whether the target cell is seen from the viewer's cell past the walls within the view.
bool HasLineOfSight(int32_t viewerX, int32_t viewerY, int32_t targetX, int32_t targetY);
// Refreshes every tile's line-of-sight flag when a tile changed or a living player moved.
void UpdateTileLighting();
// False without a tile, else whether the tile shows what stands on it.
bool IsTileVisibleAt(int32_t x, int32_t y);

}  // namespace ossar
