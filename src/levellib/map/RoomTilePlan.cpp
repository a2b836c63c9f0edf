/*
 * Turns a room's box, kind and doors into a list of cells with tile types. PlanRoomShape goes
 * first: it makes the random draw and the direct map writes, and returns a RoomInterior holding
 * all later steps need. The append functions then derive entries from that value alone, so they
 * can be run late, repeatedly or not at all with the same result. A box spans w + 1 by h + 1
 * cells, because its walls lie on x, x + w, y and y + h.
 */
#include "levellib/map/RoomTilePlan.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
struct Box {
    int32_t x, y, w, h;
};

// Every interior cell column by column, with the type that pick(i, j) gives it.
template <class Pick>
void fillInterior(TilePlan& plan, const Box& b, Pick&& pick) {
    // Both walls are excluded: with b.x = 10 and b.w = 4 they stand at 10 and 14, and i runs from
    // 11 to 13. A side of 1 or less yields no cells.
    for (int32_t i = b.x + 1; i < b.x + b.w; ++i)
        for (int32_t j = b.y + 1; j < b.y + b.h; ++j) plan.push_back({i, j, pick(i, j)});
}

// Pillars stand two cells in from the walls, which leaves a ring of floor one cell wide around
// them. For b.x = 0 and b.w = 8 the columns are 2 and 6; at a width of 4 both tests name column 2,
// so a 4 by 4 box has a single pillar.
bool isPillar(const Box& b, int32_t i, int32_t j) {
    return (i == b.x + 2 || i == b.x + b.w - 2) && (j == b.y + 2 || j == b.y + b.h - 2);
}

bool isInnerCorner(const Box& b, int32_t i, int32_t j) {
    return (i == b.x + 1 || i == b.x + b.w - 1) && (j == b.y + 1 || j == b.y + b.h - 1);
}

// True for the cell itself and its four direct neighbours; a diagonal neighbour is about 1.41 away
// and fails.
bool nearCell(int32_t i, int32_t j, int32_t cx, int32_t cy) {
    const float dx = static_cast<float>(i - cx);
    const float dy = static_cast<float>(j - cy);
    return std::sqrt(dx * dx + dy * dy) <= 1.0f;
}

// Writes to the level itself, not to a plan. Catacomb walls already in place are kept, whatever
// stone is asked for.
void sealOutlineCell(int32_t i, int32_t j, int32_t stone) {
    const Tile* tile = Level::GetTileAt(i, j);
    if (!tile || tile->type != kTileCatacombWall) Level::SetTileAt(i, j, stone, -1);
}

void sealOutline(const Box& b) {
    const int32_t stone = runState().currentLevel == 3 ? kTileCatacombWall : kTileStoneWall;
    for (int32_t i = b.x; i <= b.x + b.w; ++i) {
        sealOutlineCell(i, b.y, stone);
        sealOutlineCell(i, b.y + b.h, stone);
    }
    // The row loop has already covered the four corners, so the side columns start and stop one
    // cell short of them.
    for (int32_t j = b.y + 1; j < b.y + b.h; ++j) {
        sealOutlineCell(b.x, j, stone);
        sealOutlineCell(b.x + b.w, j, stone);
    }
}

struct Door {
    int32_t x, y, x2, y2;
    bool wide;
};

void planPillars(TilePlan& plan, const Box& b, int32_t pillar) {
    fillInterior(plan, b,
                 [&](int32_t i, int32_t j) -> int32_t { return isPillar(b, i, j) ? pillar : kTileFloor; });
}

void planRoundedCorners(TilePlan& plan, const Box& b, const Door& d, int32_t wallType) {
    fillInterior(plan, b, [&](int32_t i, int32_t j) -> int32_t {
        if (!isInnerCorner(b, i, j)) return kTileFloor;
        // A corner touching a door stays floor, or its wall would stand right in the doorway. With
        // the box at (0, 0) and a door at (0, 1), corner (1, 1) is at distance 1 and is left open.
        // The second door cell counts only for a wide door.
        const bool byDoor = nearCell(i, j, d.x, d.y) || (d.wide && nearCell(i, j, d.x2, d.y2));
        return byDoor ? kTileFloor : wallType;
    });
}

void planShop(TilePlan& plan, const Box& b) {
    // In a 6 by 6 box at (0, 0) the row is 2 and the marked cells are x = 2 and x = 4, with plain
    // floor between them at x = 3.
    const int32_t row = b.y + b.h / 2 - 1;
    fillInterior(plan, b, [&](int32_t i, int32_t j) -> int32_t {
        const bool counter = j == row && (i == b.x + b.w / 2 - 1 || i == b.x + b.w / 2 + 1);
        return counter ? kTileShopFloor : kTileFloor;
    });
}

void planCross(TilePlan& plan, const Box& b, const Door& d, int32_t wallType) {
    // A door on a side wall is itself outside the interior, so its band needs a reach of 2 to open
    // two interior columns. For a door at (0, 4) in a box at (0, 0), m = 2 opens columns 1 and 2,
    // and o = 1 opens rows 3 to 5. The rest becomes wall.
    const int32_t m = (d.x == b.x || d.x == b.x + b.w) ? 2 : 1;
    const int32_t o = (d.y == b.y || d.y == b.y + b.h) ? 2 : 1;
    fillInterior(plan, b, [&](int32_t i, int32_t j) -> int32_t {
        if (std::abs(i - d.x) <= m || std::abs(j - d.y) <= o) return kTileFloor;
        return wallType;
    });
}
// Must name the same kinds as the switch in AppendRoomInterior. It only decides whether
// ListRoomEntries reserves storage, so a mismatch costs reallocations or memory, not entries.
bool fillsInterior(int32_t kind) {
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// Kinds 5 and 7 fall to the default and get no outline entries; for kind 7 the outline has been
// written to the level by sealOutline instead.
int32_t outlineType(int32_t kind, int32_t wallType) {
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 8:
            return wallType;
        case 3:
        case 10:
            return kTileShopWall;
        case 6:
            return kTileBossWall;
        default:
            return kNoOutlineType;
    }
}
}  // namespace

void AppendRectOutline(TilePlan& plan, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type) {
    VisitRectOutline(x0, y0, x1, y1, [&plan, type](int32_t i, int32_t j) {
        plan.push_back({i, j, type});
        return true;
    });
}

void FillTileDataRect(TilePlan& plan, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type) {
    fillInterior(plan, Box{x0, y0, x1 - x0, y1 - y0}, [type](int32_t, int32_t) { return type; });
}

TilePlan PlanRoomTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t doorX, int32_t doorY,
                       int32_t door2X, int32_t door2Y, bool wideDoor, int32_t wallType) {
    TilePlan plan;
    PlanRoomTiles(plan, x, y, w, h, kind, doorX, doorY, door2X, door2Y, wideDoor, wallType);
    return plan;
}

void PlanRoomTiles(TilePlan& plan, int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t doorX,
                   int32_t doorY, int32_t door2X, int32_t door2Y, bool wideDoor, int32_t wallType) {
    ListRoomEntries(plan, PlanRoomShape(x, y, w, h, kind, doorX, doorY, door2X, door2Y, wideDoor, wallType));
}

RoomInterior PlanRoomShape(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t doorX,
                           int32_t doorY, int32_t door2X, int32_t door2Y, bool wideDoor, int32_t wallType) {
    // These writes take effect during planning, so dropping the plan afterwards does not undo
    // them.
    if (kind == 7) sealOutline(Box{x, y, w, h});
    int32_t pillar = wallType;
    // The kind is tested before the draw, so other kinds use up no random number. The result is
    // stored in the RoomInterior, which keeps repeated listings identical.
    if (kind == 1 && RandomIntInRange(0, 6) == 0) pillar = kTileCatacombWall;
    return RoomInterior{x,
                        y,
                        w,
                        h,
                        kind,
                        doorX,
                        doorY,
                        door2X,
                        door2Y,
                        wideDoor,
                        wallType,
                        pillar,
                        outlineType(kind, wallType)};
}

void ListRoomEntries(TilePlan& plan, const RoomInterior& room) {
    plan.clear();
    // One allocation for the outline and the interior together.
    if (fillsInterior(room.kind) && room.w >= 0 && room.h >= 0)
        plan.reserve((static_cast<size_t>(room.w) + 1) * (static_cast<size_t>(room.h) + 1));
    AppendRoomOutline(plan, room);
    AppendRoomInterior(plan, room);
}

void AppendRoomOutline(TilePlan& plan, const RoomInterior& room) {
    VisitRoomOutline(room, [&plan](const TileData& entry) {
        plan.push_back(entry);
        return true;
    });
}

void AppendRoomInterior(TilePlan& plan, const RoomInterior& room) {
    const Box b{room.x, room.y, room.w, room.h};
    const Door door{room.doorX, room.doorY, room.door2X, room.door2Y, room.wideDoor};
    const int32_t right = room.x + room.w, bottom = room.y + room.h;
    switch (room.kind) {
        case 0:
        case 10:
            FillTileDataRect(plan, room.x, room.y, right, bottom, kTileFloor);
            break;
        case 1:
            planPillars(plan, b, room.pillar);
            break;
        case 2:
            planRoundedCorners(plan, b, door, room.wallType);
            break;
        case 3:
            planShop(plan, b);
            break;
        case 5:
        case 7:
            FillTileDataRect(plan, room.x, room.y, right, bottom, kTileSealedFloor);
            break;
        case 6:
            FillTileDataRect(plan, room.x, room.y, right, bottom, kTileBossFloor);
            break;
        case 8:
            planCross(plan, b, door, room.wallType);
            break;
        default:
            break;
    }
}

}  // namespace ossar
