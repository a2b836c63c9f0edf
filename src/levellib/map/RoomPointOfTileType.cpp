#include <typeinfo>
#include <vector>

#include "levellib/enemies/Enemy.h"
#include "levellib/map/BlobInterior.h"
#include "levellib/map/BlobRoom.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomBase.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int32_t kRoomPointTries = 199;
constexpr int32_t kNoTile = -1;

bool matches(const Point& cell, int32_t type, bool requireFree) {
    const Tile* tile = Level::GetTileAt(cell.x, cell.y);
    if ((tile ? tile->type : kNoTile) != type) return false;
    if (!requireFree) return true;
    return !Level::IsSolidEntityAt(cell.x, cell.y, false) && !Enemy::GetEnemyAt(cell.x, cell.y);
}

// The try loop: draw() makes a try's draw and gives its cell, or null when the room has no floor.
template <class DrawCell>
Ref<Point> searchCell(int32_t type, bool requireFree, DrawCell&& draw) {
    for (int32_t tries = 0; tries < kRoomPointTries; ++tries) {
        Ref<Point> cell = draw();
        if (!cell) return nullptr;
        if (matches(*cell, type, requireFree)) return cell;
    }
    return nullptr;
}
}  // namespace

Ref<Point> Level::GetRandomRoomPointOfTileType(const RoomBase& room, int32_t type, bool requireFree) {
    if (typeid(room) == typeid(BlobRoom)) {
        // A blob room lists its interior for every random point; the search lists it once and
        // draws from the list as the room would.
        const std::vector<Point> interior = BlobInteriorCells(static_cast<const BlobRoom&>(room));
        const auto last = static_cast<int32_t>(interior.size()) - 1;
        return searchCell(type, requireFree, [&interior, last]() -> Ref<Point> {
            if (last < 0) return nullptr;
            const Point& p = interior[static_cast<size_t>(RandomIntInRange(0, last))];
            return NewPoint(p.x, p.y);
        });
    }
    return searchCell(type, requireFree, [&room] { return room.GetRandomInteriorPoint(); });
}

}  // namespace ossar
