// What some deaths leave on the floor: hot coals, ice, or a given tile (water or tar).
// None acts on an exit cell or off the floor.
#pragma once

#include <cstdint>

namespace ossar {

// Ice melts to water, water dries to floor, anything else loses its trap and becomes hot coals.
void LeaveHotCoalsAt(int32_t x, int32_t y);
// Hot coals become water, water becomes floor, anything else loses its trap and becomes ice.
void LeaveIceAt(int32_t x, int32_t y);
// The tile becomes the type; a trap there that is not permanent dies.
void LeaveTileAt(int32_t x, int32_t y, int32_t type);

}  // namespace ossar
