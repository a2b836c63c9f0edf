/*
 * Attaches a new room to an existing wall by digging a corridor out of it and setting the room at
 * the corridor's far end. A Variant holds the differences between the zones, and attachRoom runs
 * the same sequence for each: width, attachment point, direction, corridor, room, door, record.
 * The corridor cursor in the level state carries the position from one leg to the next and finally
 * marks the door. Corridor tiles can stay pending until the room is accepted. The order of the
 * random draws is part of the behaviour, since SkipRefusedAttachments reproduces it without making
 * the attempts.
 */
#include "levellib/map/RoomPlacement.h"

#include <algorithm>
#include <initializer_list>

#include "levellib/game/RunState.h"
#include "levellib/map/Corridors.h"
#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
enum class WideRule { Never, Roll, RollUnlessSpecial, Always, UnlessSpecial };
// How the corridor is dug: Pending and WithKind carve whole legs, the second also passing on the
// room kind, while Cell carves a single cell and never bends.
enum class Leg { Pending, WithKind, Cell };
enum class DoorRule { Roll, OpenDoorway, Door };

// Floor thresholds for floors 1, 2, 3 and 4 (and above); floor 0 and below never pass.
struct Thresholds {
    int32_t byFloor[4];
    int32_t fromFive;
    bool Passes(int32_t roll) const {
        const int32_t level = runState().currentLevel;
        if (level <= 0) return false;
        // On floor 3 kZone1Wide passes rolls up to 60. A threshold of -1 passes none, since rolls
        // start at 0.
        return roll <= (level >= 5 ? fromFive : byFloor[std::min(level, 4) - 1]);
    }
};

// The constants below fill this by position, so a field moved or added here must be moved or added
// in each of them.
struct Variant {
    int32_t zone;
    WideRule wide;
    Thresholds wideRoll;
    bool rightOrBottom;
    Leg leg;
    int32_t bends;
    int32_t wLo, wHi, hLo, hHi;
    bool overwriteWalls;
    DoorRule door;
    Thresholds doorRoll;
    bool metal;
};

constexpr Thresholds kNone{{-1, -1, -1, -1}, -1};
constexpr Thresholds kZone1Wide{{-1, 30, 60, 80}, 90};
constexpr Thresholds kZone1Door{{80, 70, 60, 50}, 50};
constexpr Thresholds kZone2Door{{20, 15, 10, 5}, 5};

// The kData variants serve the placers that take no kind. They never see a shop or secret room, so
// their width rules need no exception for one.
constexpr Variant kDataZone1{1, WideRule::Roll, kZone1Wide,     true,       Leg::Pending, 2, 6, 8, 5,
                             7, false,          DoorRule::Roll, kZone1Door, true};
constexpr Variant kDataZone2{2,     WideRule::Always, kNone,      false, Leg::Pending, 0, 8, 7, 7, 6,
                             false, DoorRule::Roll,   kZone2Door, false};
constexpr Variant kDataZone3{3,    WideRule::Always,      kNone, false, Leg::Pending, 2, 5, 6, 5, 7,
                             true, DoorRule::OpenDoorway, kNone, false};
constexpr Variant kZone1{1,
                         WideRule::RollUnlessSpecial,
                         kZone1Wide,
                         true,
                         Leg::WithKind,
                         2,
                         6,
                         8,
                         5,
                         7,
                         false,
                         DoorRule::Roll,
                         kZone1Door,
                         true};
constexpr Variant kZone2{2,     WideRule::UnlessSpecial, kNone,      false, Leg::WithKind, 0, 8, 7, 7, 6,
                         false, DoorRule::Roll,          kZone2Door, true};
constexpr Variant kZone3{3,    WideRule::UnlessSpecial, kNone, false, Leg::WithKind, 2, 5, 6, 5, 7,
                         true, DoorRule::OpenDoorway,   kNone, false};
constexpr Variant kZone4{4,    WideRule::Never, kNone, false, Leg::Cell, 0, 5, 7, 5, 7,
                         true, DoorRule::Door,  kNone, false};

bool isSpecialKind(int32_t kind) { return kind == 3 || kind == 5 || kind == 7; }

// Must equal the number of draws drawWide makes for the same variant, or skipped attempts would
// leave the random state different from real ones.
int32_t wideRollDraws(const Variant& v) {
    return v.wide == WideRule::Roll || v.wide == WideRule::RollUnlessSpecial ? 1 : 0;
}

bool drawWide(const Variant& v, int32_t kind) {
    switch (v.wide) {
        case WideRule::Never:
            return false;
        case WideRule::Always:
            return true;
        case WideRule::UnlessSpecial:
            return !isSpecialKind(kind);
        case WideRule::Roll:
            return v.wideRoll.Passes(RandomIntInRange(0, 100));
        case WideRule::RollUnlessSpecial: {
            // Rolled before the kind is looked at, so shops and secret rooms use up the same draw.
            const bool wide = v.wideRoll.Passes(RandomIntInRange(0, 100));
            return wide && !isSpecialKind(kind);
        }
    }
    return false;
}

bool onParentWall(const RoomData& p, int32_t px, int32_t py, bool rightOrBottom) {
    if (rightOrBottom) return px == p.x + p.w || py == p.y + p.h;
    return px == p.x || px == p.x + p.w || py == p.y || py == p.y + p.h;
}

bool touchesAxis(const RoomData& p) { return p.x == 0 || p.x + p.w == 0 || p.y == 0 || p.y + p.h == 0; }

Point attachmentPoint(const RoomData* parent, bool rightOrBottom) {
    if (!parent) return *GetRandomTileOfType(kTileAnyWallButCorridorDirt);
    // A copy, which the draws below cannot touch.
    const RoomData p = *parent;
    // No draw is made on this path, which SkipRefusedAttachments relies on.
    if (touchesAxis(p)) return Point(0, 0);
    SearchBound bound(u"room attachment point", roomPlacementSearchLimit());
    // Most attempts of a floor end soon after this search: its draws are made on a copy of the
    // random state.
    DrawRun draws;
    // Draws cells until one lies on an allowed wall. For a parent at (10, 10) of size 6 by 5,
    // rightOrBottom draws x from 11 to 16 and y from 11 to 15, and accepts x 16 or y 15: 10 of 30
    // cells. Otherwise the whole outline is allowed, corners included.
    for (;;) {
        bound.Try();
        int32_t px = 0, py = 0;
        if (rightOrBottom) {
            px = p.x + 1 + draws.IntInRange(0, p.w - 1);
            py = p.y + 1 + draws.IntInRange(0, p.h - 1);
        } else {
            px = p.x + draws.IntInRange(0, p.w);
            py = p.y + draws.IntInRange(0, p.h);
        }
        if (onParentWall(p, px, py, rightOrBottom)) return Point(px, py);
    }
}

// A room of the list that is no secret room; null without a draw when the list is empty.
const RoomData* drawZone4Parent() {
    const std::vector<Ref<RoomData>>& rooms = levelState().rooms;
    if (rooms.empty()) return nullptr;
    SearchBound bound(u"zone 4 parent room", roomPlacementSearchLimit());
    for (;;) {
        bound.Try();
        const RoomData* room =
            rooms[static_cast<size_t>(RandomIntInRange(0, static_cast<int32_t>(rooms.size()) - 1))].get();
        // Sealed kinds are drawn again; if the list held nothing else, the search bound would end
        // the loop.
        if (!Level::IsSealedRoomKind(room->kind)) return room;
    }
}

struct Corridor {
    Point step;
    bool horizontal;
    bool wide;
    int32_t kind;
};

// Despite its name, `first` is false for the leg leaving the parent's wall and true for a leg
// after a bend.
bool digLeg(const Variant& v, const Corridor& c, bool first) {
    if (v.leg == Leg::Pending)
        return CarvePendingCorridorSegment(c.step.x, c.step.y, c.horizontal, first, c.wide);
    return CarveCorridorSegment(c.step.x, c.step.y, c.horizontal, true, first, c.kind, c.wide);
}

// Closes the corridor's end, steps back one cell and digs on at a right angle. Heading right with
// the cursor at (10, 5), it walls (10, 5), (10, 4) and (10, 6), returns to (9, 5) and turns up or
// down.
bool bend(const Variant& v, Corridor& c) {
    Point& cursor = levelState().corridorCursor;
    // Dirt walls on the cursor cell and the two cells across the corridor, unless floor.
    const Point across = c.horizontal ? Point(0, 1) : Point(1, 0);
    PendingTileRun run;
    for (const Point& wall : {cursor, Point(cursor.x - across.x, cursor.y - across.y),
                              Point(cursor.x + across.x, cursor.y + across.y)})
        if (!Level::IsFloorAt(wall.x, wall.y)) run.Make(wall.x, wall.y, kTileCorridorDirt);
    cursor = Point(cursor.x - c.step.x, cursor.y - c.step.y);
    const int32_t sign = RandomIntInRange(0, 1) == 0 ? 1 : -1;
    c.step = c.horizontal ? Point(0, sign) : Point(sign, 0);
    // Flipped only now, because the new step is worked out from the old direction.
    c.horizontal = !c.horizontal;
    return digLeg(v, c, true);
}

bool digCorridor(const Variant& v, const Point& at, Corridor& c) {
    levelState().corridorCursor = at;
    if (v.leg == Leg::Cell) {
        CarveCorridorCell(at.x, at.y, c.horizontal, true, false, c.kind, false);
        return true;
    }
    if (!digLeg(v, c, false)) return false;
    const int32_t bends = v.zone == 3 && Level::IsSealedRoomKind(c.kind) ? 0 : v.bends;
    // Each bend hangs on its own coin toss, so with two allowed a corridor gets none, one or two.
    // A bend that cannot be dug fails the whole corridor.
    for (int32_t i = 0; i < bends; ++i)
        if (RandomIntInRange(0, 1) == 0 && !bend(v, c)) return false;
    return true;
}

struct Placed {
    int32_t x, y, w, h;
};

Placed positionRoom(const Variant& v, const Corridor& c, int32_t kind, bool withKind) {
    // Both sizes are drawn even when a shop or secret room replaces them below, which keeps the
    // number of draws the same.
    int32_t w = RandomIntInRange(v.wLo, v.wHi);
    int32_t h = RandomIntInRange(v.hLo, v.hHi);
    if (withKind && kind == 3) {
        w = 6;
        h = 8;
    }
    if (withKind && Level::IsSealedRoomKind(kind)) {
        w = 4;
        h = 3;
    }
    const int32_t s = c.horizontal ? h : w;
    int32_t a = 0;
    if (v.leg == Leg::Cell) {
        a = RandomIntInRange(0, s - 3);
    } else {
        // The offset keeps the door off the room's corners. With a side of 5 it is 0 to 3, putting
        // the door 1 to 4 cells along, between the corners at 0 and 5. A wide corridor draws again
        // with one less, to leave space for its second door cell.
        a = RandomIntInRange(0, s - 2);
        if (c.wide) a = RandomIntInRange(0, s - 3);
    }
    const Point& door = levelState().corridorCursor;
    // The room's near wall passes through the door cell: heading left, that is its right wall, at
    // x + w.
    if (c.step.x == -1) return {door.x - w, door.y - a - 1, w, h};
    if (c.step.x == 1) return {door.x, door.y - a - 1, w, h};
    return {door.x - a - 1, c.step.y == -1 ? door.y - h : door.y, w, h};
}

void commitPendingTiles() {
    levelState().pendingTiles.ForEachCell([](const TileData& pending) {
        if (Tile* old = Level::GetTileAt(pending.x, pending.y)) old->Die();
        New<Tile>()->New(pending.x, pending.y, pending.type, -1);
    });
}

int32_t doorType(const Variant& v, bool wide) {
    switch (v.door) {
        case DoorRule::OpenDoorway:
            return kTileCorridor;
        case DoorRule::Door:
            return kTileDoor;
        case DoorRule::Roll:
            break;
    }
    if (!v.doorRoll.Passes(RandomIntInRange(0, 100))) return kTileCorridor;
    // The extra draw happens only when a metal door is possible; one in nine then becomes metal.
    if (v.metal && runState().allZonesMode && !wide)
        return RandomIntInRange(0, 8) == 0 ? kTileMetalDoor : kTileDoor;
    return kTileDoor;
}

void setDoor(const Variant& v, const Corridor& c, const Point& door, const Point& second) {
    // Drawn once, so both cells of a wide doorway get the same type.
    const int32_t type = doorType(v, c.wide);
    New<Tile>()->New(door.x, door.y, type, -1);
    if (c.wide) New<Tile>()->New(second.x, second.y, type, -1);
}

// Returns null at the first step that refuses. The corridor's pending tiles are then left for the
// next attempt, which starts by clearing them.
Ref<RoomData> attachRoom(const Variant& v, int32_t kind, const RoomData* parent, bool withKind) {
    CleanUpPendingTiles();
    // The width is rolled before anything can refuse, so even an attempt that fails at once uses
    // this draw.
    Corridor c{Point(), false, drawWide(v, kind), kind};
    if (v.zone == 4) {
        parent = drawZone4Parent();
        if (!parent) return nullptr;
    }
    const Point at = attachmentPoint(parent, v.rightOrBottom);
    LevelState& state = levelState();
    if (!state.wallExits.StepAway(at, MapChangeCount(state), c.step)) return nullptr;
    c.horizontal = c.step.x != 0;
    if (!digCorridor(v, at, c)) return nullptr;
    const Placed r = positionRoom(v, c, kind, withKind);
    const Point door = levelState().corridorCursor;
    const Point second = c.horizontal ? Point(door.x, door.y + 1) : Point(door.x + 1, door.y);
    const RoomDoors doors{door.x, door.y, second.x, second.y, c.wide};
    if (!CreateRoom(r.x, r.y, r.w, r.h, true, withKind ? kind : -1, doors, kTileDirtWall, v.overwriteWalls,
                    true))
        return nullptr;
    // Only after CreateRoom has accepted the room, so a refused one does not put its pending
    // corridor on the map.
    commitPendingTiles();
    if (withKind && kind == 3) {
        levelState().shopDoorX = door.x;
        levelState().shopDoorY = door.y;
        placementHooks().placeShopItemsAt(r.x, r.y, nullptr);
    } else if (!(withKind && Level::IsSealedRoomKind(kind))) {
        // Secret rooms get no door from here, and a shop only has its door cell recorded, so
        // neither makes the door roll.
        setDoor(v, c, door, second);
    }
    return AddRoomData(r.x, r.y, r.w, r.h);
}

const Variant* dataVariantOf(RoomDataPlacer placer) {
    if (placer == PlaceRoomDataZone1) return &kDataZone1;
    if (placer == PlaceRoomDataZone2) return &kDataZone2;
    if (placer == PlaceRoomDataZone3) return &kDataZone3;
    return nullptr;
}

// Asks the same question attachRoom would ask at (0, 0). A null parent is never refused here,
// because it attaches at a random wall tile.
bool refusedAtOrigin(const RoomData* parent) {
    if (!parent || !touchesAxis(*parent)) return false;
    LevelState& state = levelState();
    Point step;
    return !state.wallExits.StepAway(Point(0, 0), MapChangeCount(state), step);
}

}  // namespace

bool SkipRefusedAttachments(RoomDataPlacer placer, const RoomData* parent, int32_t attempts) {
    const Variant* v = dataVariantOf(placer);
    if (!v || attempts < 1 || randomState().observer || !refusedAtOrigin(parent)) return false;
    // The first attempt ends the pending tiles of the one before; the others find none.
    CleanUpPendingTiles();
    // Such an attempt gets no further than the width roll: 4000 of them skip 4000 draws in zone 1
    // and none in zones 2 and 3.
    skipConsumingDraws(static_cast<uint64_t>(attempts) * static_cast<uint64_t>(wideRollDraws(*v)));
    return true;
}

int64_t& roomPlacementSearchLimit() {
    // Handed out by reference, so a changed limit stays in force until it is set again.
    static int64_t limit = kRoomPlacementSearchLimit;
    return limit;
}

// The -1 is only a filler: with withKind false, no size, shop or secret-room rule applies.
Ref<RoomData> PlaceRoomDataZone1(const RoomData* parent) { return attachRoom(kDataZone1, -1, parent, false); }
Ref<RoomData> PlaceRoomDataZone2(const RoomData* parent) { return attachRoom(kDataZone2, -1, parent, false); }
Ref<RoomData> PlaceRoomDataZone3(const RoomData* parent) { return attachRoom(kDataZone3, -1, parent, false); }
Ref<RoomData> PlaceRoomZone1(int32_t kind, const RoomData* parent) {
    return attachRoom(kZone1, kind, parent, true);
}
Ref<RoomData> PlaceRoomZone2(int32_t kind, const RoomData* parent) {
    return attachRoom(kZone2, kind, parent, true);
}
Ref<RoomData> PlaceRoomZone3(int32_t kind, const RoomData* parent) {
    return attachRoom(kZone3, kind, parent, true);
}
// No parent is passed, because attachRoom draws one itself for this zone.
Ref<RoomData> PlaceRoomZone4(int32_t kind) { return attachRoom(kZone4, kind, nullptr, true); }

}  // namespace ossar
