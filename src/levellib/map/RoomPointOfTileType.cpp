/*
 * Finds a random interior cell by rejection: draw a point in the room, test its tile type and, on
 * request, that no solid entity and no enemy is there, and return null after 199 misses or when
 * the room yields no point.
 */
#include "levellib/enemies/Enemy.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomBase.h"

namespace ossar {

namespace {
constexpr int32_t kRoomPointTries = 199;
constexpr int32_t kNoTile = -1;

bool matches(const Point& cell, int32_t type, bool requireFree) {
    const Tile* tile = Level::GetTileAt(cell.x, cell.y);
    // A cell without a tile counts as type -1, so a search for -1 matches exactly such cells or
    // tiles of type -1.
    if ((tile ? tile->type : kNoTile) != type) return false;
    if (!requireFree) return true;
    return !Level::IsSolidEntityAt(cell.x, cell.y, false) && !Enemy::GetEnemyAt(cell.x, cell.y);
}
}  // namespace

Ref<Point> Level::GetRandomRoomPointOfTileType(const RoomBase& room, int32_t type, bool requireFree) {
    for (int32_t tries = 0; tries < kRoomPointTries; ++tries) {
        Ref<Point> cell = room.GetRandomInteriorPoint();
        if (!cell) return nullptr;
        if (matches(*cell, type, requireFree)) return cell;
    }
    return nullptr;
}

}  // namespace ossar
