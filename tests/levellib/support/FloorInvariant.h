// What every generated floor keeps to, read from its level view: each enemy, item, chest, crate,
// trap and shrine stands on a tile that is not solid (a wall, types 100 to 123, collides), and no
// two colliding objects share a cell; the kinds that the game puts into walls or onto each other
// on purpose are named, with their reasons, in the source.
#pragma once

#include <string>
#include <vector>

#include "levellib/api/OssarLevel.h"

namespace ossar::test {

// One line per fault, naming the object and its cell; empty for a sound floor.
std::vector<std::string> FindFloorFaults(const LevelDataView& view);

}  // namespace ossar::test
