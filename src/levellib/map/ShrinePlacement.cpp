/*
 * Draws a random room, asks the placement hook for a free point inside it, and accepts the point
 * only if it holds no item and the three cells below are usable floor. Any failure, including an
 * unsuitable room kind, uses up one try. Rooms are drawn with replacement, so the same one can
 * come up again and a suitable one can be missed.
 */
#include "levellib/map/ShrinePlacement.h"

#include "levellib/enemies/ToughSarcophagus.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomData.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int32_t kTries = 50;

bool shrineRoomKind(const RoomData& room) {
    return !(room.kind == 3 || room.kind == 4 || room.kind == 5 || room.kind == 7 || room.exitRoom);
}

// Of the enemies, only a tough sarcophagus spoils a floor cell; with any other enemy on it the
// cell still counts.
bool standsOnFloor(int32_t x, int32_t y) {
    if (!Level::IsFloorAt(x, y)) return false;
    const Ref<Enemy> enemy = Enemy::GetEnemyAt(x, y);
    return !enemy || !dynamic_cast<const ToughSarcophagus*>(enemy.get());
}

Ref<Point> tryRoom(const RoomData& room) {
    if (!shrineRoomKind(room)) return nullptr;
    const PlacementHooks& hooks = placementHooks();
    Ref<Point> p =
        hooks.getFreePointInRect(room.x + 1, room.y + 1, room.w - 2, room.h - 2, true, true, false);
    if (!p || hooks.hasItemAt(p->x, p->y)) return nullptr;
    for (int32_t dx = -1; dx <= 1; ++dx)
        if (!standsOnFloor(p->x + dx, p->y + 1)) return nullptr;
    return p;
}
}  // namespace

Ref<Point> GetShrinePlacementPoint() {
    const std::vector<Ref<RoomData>>& rooms = levelState().rooms;
    if (rooms.empty()) return nullptr;
    for (int32_t i = 0; i < kTries; ++i) {
        const int32_t index = RandomIntInRange(0, static_cast<int32_t>(rooms.size()) - 1);
        if (Ref<Point> p = tryRoom(*rooms[static_cast<size_t>(index)])) return p;
    }
    return nullptr;
}

}  // namespace ossar
