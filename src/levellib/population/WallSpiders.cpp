/*
 * Lists the map's ordinary walls of dig resistance 2 or less once, then draws from that list a set
 * number of times, creating a spider in each drawn cell that is free.
 */
#include "levellib/population/WallSpiders.h"

#include <vector>

#include "levellib/enemies/Spider.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
constexpr int32_t kSoftestWalls = 2;

std::vector<Point> softWallCells() {
    std::vector<Point> cells;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->IsOrdinaryWall(true, false, false) && tile->digResistance <= kSoftestWalls)
            cells.emplace_back(tile->x, tile->y);
    });
    return cells;
}
}  // namespace

void PlaceWallSpiders(int32_t tries) {
    const std::vector<Point> cells = softWallCells();
    if (cells.empty()) return;
    for (int32_t i = 0; i < tries; ++i) {
        const int32_t r = RandomIntInRange(0, static_cast<int32_t>(cells.size()) - 1);
        const Point& cell = cells[static_cast<size_t>(r)];
        // A taken cell uses up its try without a new draw, so fewer spiders than tries can result.
        if (Enemy::GetEnemyAt(cell.x, cell.y) || Trap::GetTrapAt(cell.x, cell.y)) continue;
        ossar::New<Spider>()->New(cell.x, cell.y, 1);
    }
}

}  // namespace ossar
