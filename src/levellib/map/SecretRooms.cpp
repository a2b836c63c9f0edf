#include "levellib/map/SecretRooms.h"

#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
struct Size {
    int32_t x, y;
};
constexpr Size kSizes[4] = {{4, 4}, {3, 4}, {4, 3}, {3, 3}};

bool isSolidWall(const Tile* tile) {
    if (!tile || tile->type < 100 || tile->type > 123) return false;
    switch (tile->type) {
        case kTileBorder:
        case kTileDoor:
        case kTileShopWall:
        case kTileLockedDoor:
        case kTileCrackedShopWall:
        case kTileMetalDoor:
        case kTileWiredDoor:
            return false;
        default:
            return true;
    }
}

// The nine cells around every centre are solid; cracked collects the marks of the cells
// around a centre (the centre itself is not looked at).
bool fits(int32_t x, int32_t y, const Size& size, bool& cracked) {
    cracked = false;
    for (int32_t cx = x; cx <= x + size.x - 2; ++cx)
        for (int32_t cy = y; cy <= y + size.y - 2; ++cy)
            for (int32_t i = cx - 1; i <= cx + 1; ++i)
                for (int32_t j = cy - 1; j <= cy + 1; ++j) {
                    const Tile* tile = Level::GetTileAt(i, j);
                    if (!isSolidWall(tile)) return false;
                    if ((i != cx || j != cy) && tile->cracked) cracked = true;
                }
    return true;
}
}  // namespace

Ref<SecretRoomData> FindSecretRoomAt(int32_t x, int32_t y) {
    if (!isSolidWall(Level::GetTileAt(x - 1, y - 1))) return nullptr;  // every size needs this cell
    for (const Size& size : kSizes) {
        bool cracked = false;
        if (fits(x, y, size, cracked))
            return New<SecretRoomData>(SecretRoomData{x - 1, y - 1, size.x, size.y, cracked});
    }
    return nullptr;
}

void CreateSecretRooms(int32_t count) {
    std::vector<Point> anchors;
    levelState().tileMap.ForEach(
        [&anchors](const Ref<Tile>& tile) { anchors.emplace_back(tile->x, tile->y); });
    RunState& run = runState();
    for (const Point& anchor : anchors) {
        const Ref<SecretRoomData> room = FindSecretRoomAt(anchor.x, anchor.y);
        if (!room) continue;
        int32_t kind = 5;
        if (RandomIntInRange(0, 10) == 0 && room->w == 4 && room->h == 4 && !run.rockSecretRoomPlaced &&
            !room->cracked) {
            kind = 7;
            run.rockSecretRoomPlaced = true;
        }
        if (!CreateRoomAt(room->x, room->y, room->w, room->h, kind, kTileDirtWall, 0, true)) continue;
        levelState().rooms.push_back(New<RoomData>(room->x, room->y, room->w, room->h, kind, false));
        const String diagnostic = u"Created secret room at " + Point(room->x, room->y).ToString() +
                                  u" of size " + Point(room->w, room->h).ToString() + u" rock = " +
                                  (kind == 7 ? u"1" : u"0");
        (void)diagnostic;
        if (--count < 1) return;
    }
    const String warning = u"WARN: Failed to place secret rooms.";
    (void)warning;
}

}  // namespace ossar
