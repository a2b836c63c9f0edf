/*
 * Runs the tile map's FindFirst with a callback that returns false even on a match, so the walk
 * never stops early.
 */
#include "levellib/population/WallCells.h"

#include "levellib/map/Level.h"

namespace ossar {

std::vector<Point> CollectWallCells(const std::function<bool(const Tile&)>& test) {
    std::vector<Point> cells;
    levelState().tileMap.FindFirst([&](const Tile& tile) {
        if (test(tile)) cells.emplace_back(tile.x, tile.y);
        return false;
    });
    return cells;
}

}  // namespace ossar
