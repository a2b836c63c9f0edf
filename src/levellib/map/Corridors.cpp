#include "levellib/map/Corridors.h"

#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"

namespace ossar {

namespace {
void newTile(int32_t x, int32_t y, int32_t type) { New<Tile>()->New(x, y, type, -1); }

// Small enough to inline: corridor digging makes most of a floor's pending tiles.
void makeTile(int32_t x, int32_t y, int32_t type, bool pending) {
    if (pending) {
        NewPendingTile(x, y, type);
    } else {
        newTile(x, y, type);
    }
}

// A tile of any type but -1 in the tile map; pending tiles are not seen.
bool blocked(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->type != kTileNone;
}

void sideWall(int32_t x, int32_t y, bool pending) {
    if (!Level::IsFloorAt(x, y)) makeTile(x, y, kTileCorridorDirt, pending);
}

bool carve(int32_t dx, int32_t dy, bool alongX, bool pending, bool first, int32_t kind, bool wide,
           int32_t count) {
    Point& cursor = levelState().corridorCursor;
    for (int32_t i = 0;;) {
        CarveCorridorCell(cursor.x, cursor.y, alongX, pending, first, kind, wide);
        cursor = Point(cursor.x + dx, cursor.y + dy);
        if (++i == count) return true;
        if (!first) {
            const Point across = alongX ? Point(cursor.x, cursor.y + 1) : Point(cursor.x + 1, cursor.y);
            // An occupied cell stops the corridor (the game's log line for it is not kept).
            if (blocked(cursor.x, cursor.y) || (wide && blocked(across.x, across.y))) return false;
        }
        first = false;
    }
}
}  // namespace

void CarveCorridorCell(int32_t x, int32_t y, bool alongX, bool pending, bool noSideWalls, int32_t kind,
                       bool wide) {
    if (Level::IsSealedRoomKind(kind)) {
        makeTile(x, y, kTileCorridorDirt, pending);
    } else {
        makeTile(x, y, kTileCorridor, pending);
        if (wide)
            alongX ? makeTile(x, y + 1, kTileCorridor, pending) : makeTile(x + 1, y, kTileCorridor, pending);
    }
    if (noSideWalls) return;
    const int32_t far = wide ? 2 : 1;
    if (alongX) {
        sideWall(x, y - 1, pending);
        sideWall(x, y + far, pending);
    } else {
        sideWall(x - 1, y, pending);
        sideWall(x + far, y, pending);
    }
}

bool CarveCorridorSegment(int32_t dx, int32_t dy, bool alongX, bool pending, bool first, int32_t kind,
                          bool wide) {
    const int32_t count = Level::IsSealedRoomKind(kind) ? 1 : 2;
    return carve(dx, dy, alongX, pending, first, kind, wide, count);
}

bool CarvePendingCorridorSegment(int32_t dx, int32_t dy, bool alongX, bool first, bool wide) {
    return carve(dx, dy, alongX, true, first, 0, wide, 2);
}

}  // namespace ossar
