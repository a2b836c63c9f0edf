// What every generated floor keeps to, read from its level view: each enemy, item, chest, crate,
// trap and shrine stands on a tile that is not solid (a wall, types 100 to 123, collides), and no
// two colliding objects share a cell; the kinds that the game puts into walls or onto each other
// on purpose are named, with their reasons, in the source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levellib/api/OssarLevel.h"

namespace ossar::test {

// The type of the tile at (x, y), from the map's grid or the special rooms' grid; -32768 where
// neither has a tile.
int16_t TileTypeAt(const LevelDataView& view, int32_t x, int32_t y);

// One line per fault, naming the object and its cell; empty for a sound floor.
std::vector<std::string> FindFloorFaults(const LevelDataView& view);

}  // namespace ossar::test
