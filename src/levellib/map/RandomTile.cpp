// Random picks from the floor: a tile of a type (a uniform column, then a uniform tile of that
// column) and a trap.
#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"

namespace ossar {

int64_t& randomTileSearchLimit() {
    static int64_t limit = kRandomTileSearchLimit;
    return limit;
}

namespace {
bool accepted(const Tile& tile, int32_t type, bool refuseCracked) {
    if (refuseCracked && tile.cracked) return false;
    if (type == kTileAnyWallButCorridorDirt)
        return tile.type != kTileCorridorDirt && tile.IsWall(false, false);
    return tile.type == type;
}
}  // namespace

Ref<Point> GetRandomTileOfTypeEx(int32_t type, bool refuseCracked) {
    const TileMap& map = levelState().tileMap;
    SearchBound bound(u"GetRandomTileOfType", randomTileSearchLimit());
    if (map.IsEmpty()) throw SearchBoundError(u"GetRandomTileOfType on an empty map", 0);
    for (;;) {
        bound.Try();
        const int32_t c = RandomIntInRange(0, map.ColumnCount() - 1);
        const int32_t r = RandomIntInRange(0, map.RowCount(c) - 1);
        const Tile& tile = map.TileAt(c, r);
        if (accepted(tile, type, refuseCracked)) return NewPoint(tile.x, tile.y);
    }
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
