// The cells of a floor's outer wall: every empty cell beside a tile, listed for each tile in map
// order (the row above, its own row, the row below, each left to right), so a cell beside several
// tiles is listed once for each; a tile on the coordinate range's edge lists none. The neighbours
// are read from bits of the map's columns side by side instead of being looked up one by one.
#pragma once

#include <optional>
#include <vector>

#include "levellib/map/RoomTilePlan.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class TileMap;

struct BorderCells {
    TilePlan listed;
    // For each listing, whether the border tile made for it is replaced within the border pass: by
    // the tile of a later listing of the same cell or, when `enclosed` is known, as one of those.
    std::vector<bool> replacedLater;
    // When the map's columns could be read as bits: the border tiles, in map order, that have all
    // eight neighbours taken once each listed cell holds a border tile (the map's own border tiles
    // and the listed cells enclosed by others). Otherwise unknown, to be looked up on the map.
    std::optional<std::vector<Point>> enclosed;
};

BorderCells ListBorderCells(const TileMap& map);
// The same listing into `border`, in the storage it already has.
void ListBorderCells(const TileMap& map, BorderCells& border);

}  // namespace ossar
