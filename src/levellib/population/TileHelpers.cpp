#include "levellib/population/TileHelpers.h"

#include "levellib/map/Level.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

bool HasAdjacentWall(int32_t x, int32_t y) {
    for (int32_t j = y - 1; j <= y + 1; ++j)
        for (int32_t i = x - 1; i <= x + 1; ++i)
            if (i != x || j != y) {
                // IsWallAt(i, j, false), with the map looked up in place.
                const Tile* tile = Level::GetTileAt(i, j);
                if (tile && tile->IsWall(false, false)) return true;
            }
    return false;
}

}  // namespace ossar
