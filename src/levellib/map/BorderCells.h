// The cells of a floor's outer wall: every empty cell beside a tile, listed for each tile in map
// order (the row above, its own row, the row below, each left to right), so a cell beside several
// tiles is listed once for each; a tile on the coordinate range's edge lists none. The neighbours
// are read from bits of the map's columns, three side by side, instead of being looked up one by one.
#pragma once

#include <vector>

#include "levellib/map/RoomTilePlan.h"

namespace ossar {

class TileMap;

struct BorderCells {
    TilePlan listed;
    // For each listing, whether a later listing has the same cell.
    std::vector<bool> replacedLater;
};

BorderCells ListBorderCells(const TileMap& map);

}  // namespace ossar
