// Small tile queries shared by the population steps and the map builders.
#pragma once

#include <cstdint>

namespace ossar {

// One of the eight neighbours of (x, y) holds a wall (the cell itself does not count).
bool HasAdjacentWall(int32_t x, int32_t y);

}  // namespace ossar
