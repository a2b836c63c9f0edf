// Random picks from the floor: a tile of a type (a uniform column, then a uniform tile of that
// column) and a trap.
#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/RandomTilePicker.h"
#include "levellib/runtime/Random.h"

namespace ossar {

int64_t& randomTileSearchLimit() {
    static int64_t limit = kRandomTileSearchLimit;
    return limit;
}

Ref<Point> GetRandomTileOfTypeEx(int32_t type, bool refuseCracked) {
    const Tile& tile = PickRandomTile(levelState().tileMap, type, refuseCracked);
    return NewPoint(tile.x, tile.y);
}

Ref<Point> GetRandomTileOfType(int32_t type) { return GetRandomTileOfTypeEx(type, true); }

Ref<Trap> GetRandomTrap() {
    TrapList& traps = levelLists().traps;
    if (traps.IsEmpty()) return nullptr;
    const int32_t i = RandomIntInRange(0, traps.Count() - 1);
    const std::vector<Ref<Trap>> all = traps.ToArray();
    return i >= 0 && i < static_cast<int32_t>(all.size()) ? all[static_cast<size_t>(i)] : nullptr;
}

}  // namespace ossar
