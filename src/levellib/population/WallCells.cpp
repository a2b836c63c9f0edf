#include "levellib/population/WallCells.h"

#include "levellib/map/Level.h"

namespace ossar {

std::vector<Point> CollectWallCells(const std::function<bool(const Tile&)>& test) {
    std::vector<Point> cells;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (test(*tile)) cells.emplace_back(tile->x, tile->y);
    });
    return cells;
}

}  // namespace ossar
