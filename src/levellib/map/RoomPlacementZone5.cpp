// Zone 5: rooms set along the wall runs of the central hall, with wired doors.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/Wires.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
Rect spanning(const Point& a, const Point& b) {
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

Point along(const Point& start, const Point& step, int32_t k) {
    return Point(start.x + k * step.x, start.y + k * step.y);
}

bool farEnoughFromFirstRoom(const Rect& rect, int32_t minDistance) {
    const Ref<RoomData>& first = levelState().firstRoom;
    return !first || first->GetRect()->CornerDistance(rect) >= minDistance;
}
}  // namespace

Ref<RoomWithDoor> FindRoomAtPortal(const PortalSeg& seg, int32_t w, int32_t h, int32_t minDistance) {
    const Ref<Point> run = seg.GetRunVector();
    const Ref<Point> out = seg.GetFacingVector();
    const int32_t n = seg.length;
    const Point p0 = seg.start;
    const bool horizontal = run->y == 0;
    const int32_t d = horizontal ? h : w;
    const int32_t e = horizontal ? w : h;
    if (n + e <= 5) return nullptr;
    // The room and door of each candidate; only the one drawn becomes a room.
    std::vector<std::pair<Rect, Rect>> candidates;
    for (int32_t i = 3; i <= n + e - 3; ++i) {
        const Point far = along(along(p0, *run, i - e), *out, d);
        const Rect rect = spanning(along(p0, *run, i), far);
        if (!Level::IsRoomAreaFree(rect) || !farEnoughFromFirstRoom(rect, minDistance)) continue;
        for (int32_t j = 1; j <= n - 2; ++j) {
            const Rect door = spanning(along(p0, *run, j), along(p0, *run, j + 2));
            if (rect.ContainsClearOfCorners(door)) candidates.emplace_back(rect, door);
        }
    }
    if (candidates.empty()) return nullptr;
    const auto& [rect, door] =
        candidates[static_cast<size_t>(RandomIntInRange(0, static_cast<int32_t>(candidates.size()) - 1))];
    return New<RoomWithDoor>(rect, door);
}

Ref<RoomWithDoor> PlaceRoomZone5(StackEx3& segs, int32_t w, int32_t h, int32_t minDistance, int32_t kind) {
    segs.Shuffle(true);
    for (int32_t i = 0; i < segs.Length(); ++i) {
        Ref<RoomWithDoor> room = FindRoomAtPortal(*segs.Get(i), w, h, minDistance);
        if (!room) continue;
        CreateRoomZone5(*room, kind);
        return room;
    }
    return nullptr;
}

void CreateRoomZone5(const RoomWithDoor& room, int32_t kind) {
    const Rect& r = *room.rect;
    // The game's "Placing room" log line is not kept: nothing reads it.
    if (kind == 3) {
        CreateRoomPlain(r.x, r.y, r.w, r.h, 3);
        placementHooks().placeShopItemsAt(r.x, r.y, room.door.get());
    } else {
        Level::SetTilesInRect(r, kTileFloor, kTileDirtWall);
        Level::SetTilesInRect(*room.door, kTileDoor, -1);
        PlaceWiredDoor(*room.door->Center());
    }
    levelState().rooms.push_back(New<RoomData>(r.x, r.y, r.w, r.h, kind, false));
}

}  // namespace ossar
