/*
 * Puts the traps on a floor by walking its rooms and making, for each room that takes traps, a
 * series of random draws chosen by zone and floor. A draw that succeeds leads to PlaceTrapInRoom,
 * which searches free cells of the room until tryCell accepts one and makes the trap there. Zones
 * 1 and 2 name the trap kind in the recipe itself, while zones 3 to 5 pass a roll function that
 * picks the kind at each placement. The draws come from one running sequence, so adding, dropping
 * or reordering one changes what follows on the floor.
 */
#include "levellib/population/TrapPlacement.h"

#include <cmath>
#include <functional>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomData.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/WallCells.h"
#include "levellib/population/WeightedPicker.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/ABTeleportTrap.h"
#include "levellib/tiles/BombTrap.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/ConfuseTrap.h"
#include "levellib/tiles/FireTrap.h"
#include "levellib/tiles/ScatterTrap.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/TeleportTrap.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TrapDoor.h"

namespace ossar {

namespace {
constexpr int32_t kTrapTries = 200;
constexpr int32_t kFireTrapTries = 500;
// Measured in a straight line from cell (0, 0): (3, 4) lies at exactly 5.0 and passes, (3, 3) at
// about 4.24 does not.
constexpr double kFireTrapMinDistance = 5.0;

using RoomRoll = std::function<Ref<Trap>(const RoomData&)>;

// True once in hi + 1 draws on average: hits(1) is one half, hits(4) one fifth. Each call takes a
// draw, so the branches around it decide how many draws a room uses.
bool hits(int32_t hi) { return RandomIntInRange(0, hi) == 0; }

bool receivesTraps(const RoomData& room) {
    return !(room.kind == 3 || room.kind == 5 || room.kind == 7 || room.exitRoom);
}

void forEachTrapRoom(const std::function<void(const RoomData&)>& recipe) {
    for (const Ref<RoomData>& room : levelState().rooms)
        if (receivesTraps(*room)) recipe(*room);
}

// Directions 4 to 7 of a bounce trap bring two stricter rules: the search keeps off the
// rectangle's outer ring, and the check for other bounce traps covers the corners too.
bool isDiagonal(int32_t kind, int32_t direction) {
    return kind == kTrapBounce && direction >= 4 && direction <= 7;
}

bool touchesBounceTrap(int32_t x, int32_t y, bool diagonal) {
    // The four straight neighbours come first, so a count of 4 leaves the corners out; the row
    // order must stay that way.
    static constexpr int32_t kSides[8][2] = {{1, 0}, {0, 1},  {-1, 0}, {0, -1},
                                             {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const int32_t count = diagonal ? 8 : 4;
    for (int32_t i = 0; i < count; ++i) {
        const Ref<Trap> trap = Trap::GetTrapAt(x + kSides[i][0], y + kSides[i][1]);
        if (trap && trap->kind == kTrapBounce) return true;
    }
    return false;
}

bool onWiredTile(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    return tile && (tile->type == kTileWireFloor || tile->type == kTileWiredDoor);
}

// The trap of the kind at the cell, or null for a kind that is never placed in a room.
Ref<Trap> makeTrap(int32_t kind, int32_t x, int32_t y, int32_t direction) {
    switch (kind) {
        case kTrapSpike:
            return New<SpikeTrap>()->New(x, y);
        case kTrapDoor:
            return New<TrapDoor>()->New(x, y);
        case kTrapConfuse:
            return New<ConfuseTrap>()->New(x, y);
        case kTrapTeleport:
            return New<TeleportTrap>()->New(x, y);
        case kTrapBomb:
            return New<BombTrap>()->New(x, y);
        case kTrapABTeleport:
            return New<ABTeleportTrap>()->New(x, y);
        case kTrapScatter:
            return New<ScatterTrap>()->New(x, y);
        case kTrapBounce:
            return New<BounceTrap>()->New(x, y, direction);
        // PlaceTrapInRoom takes this null for a failed try, so such a kind uses up all its tries
        // and yields nothing.
        default:
            return nullptr;
    }
}

Ref<Trap> tryCell(const Point& c, int32_t kind, int32_t direction) {
    if (IsWallAt(c.x, c.y + 1, false) || Level::IsNextToDoor(c.x, c.y) || onWiredTile(c.x, c.y))
        return nullptr;
    if (kind == kTrapBounce && touchesBounceTrap(c.x, c.y, isDiagonal(kind, direction))) return nullptr;
    return makeTrap(kind, c.x, c.y, direction);
}

// Bounce traps with direction -1 everywhere; zone 2 varies the n traps of floors 3 and above.
using BounceTail = std::function<void(const RoomData&)>;

void bounce(const RoomData& room) { PlaceTrapInRoom(room, kTrapBounce, kBounceFree); }

void zone2Floor3Bounce(const RoomData& room) {
    PlaceTrapInRoom(room, kTrapBounce, RandomIntInRange(0, 1) == 0 ? kBounceFree : kBounceOmni);
}

// Gives each direction one third: free on the first draw, then an even split of the remaining two
// thirds. The second draw happens only when the first misses.
void zone2DeepBounce(const RoomData& room) {
    int32_t direction = kBounceFree;
    if (!hits(2)) direction = hits(1) ? kBounceOmni : kBounceSpin;
    PlaceTrapInRoom(room, kTrapBounce, direction);
}

// Trap door, else (second draw only then) bomb.
void doorOrBomb(const RoomData& room, int32_t doorHi) {
    // With doorHi 4 a door comes in 1/5 of the rooms and a bomb in 4/5 x 1/4 = 1/5; with doorHi 2
    // the shares are 1/3 and 1/6.
    if (hits(doorHi))
        PlaceTrapInRoom(room, kTrapDoor);
    else if (hits(3))
        PlaceTrapInRoom(room, kTrapBomb);
}

// Draws the number of traps first, then calls the tail once for each, so a tail with draws of its
// own can vary every trap.
void bounceTail(const RoomData& room, const BounceTail& each) {
    const int32_t n = RandomIntInRange(1, 3);
    for (int32_t i = 0; i < n; ++i) each(room);
}

void lowZoneRecipe(const RoomData& room, int32_t floor, const BounceTail& floor3Tail,
                   const BounceTail& deepTail) {
    if (floor <= 0) return;
    if (floor == 1) {
        if (hits(1)) bounce(room);
        if (hits(2))
            bounce(room);
        else if (hits(3))
            PlaceTrapInRoom(room, kTrapBomb);
        return;
    }
    if (floor == 2) {
        doorOrBomb(room, 4);
        if (hits(3)) PlaceTrapInRoom(room, kTrapSpike);
        if (hits(3)) bounce(room);
        if (hits(1)) bounce(room);
        return;
    }
    doorOrBomb(room, 2);
    if (hits(1)) PlaceTrapInRoom(room, kTrapSpike);
    // The floor test stands first so that floor 3 skips this draw altogether.
    if (floor >= 4 && hits(4)) PlaceTrapInRoom(room, kTrapSpike);
    bounceTail(room, floor == 3 ? floor3Tail : deepTail);
}

// Zones 3 to 5: every placement is one roll of the zone's kinds. Floors other than 1..3 run the
// last row only in zone 3.
void highZoneRecipe(const RoomData& room, int32_t floor, bool deepRow, const RoomRoll& roll) {
    auto maybe = [&](int32_t hi) {
        if (hits(hi)) roll(room);
    };
    switch (floor) {
        case 1:
            maybe(1);
            maybe(2);
            return;
        case 2:
            maybe(4);
            maybe(3);
            maybe(3);
            maybe(1);
            return;
        case 3:
            maybe(2);
            maybe(1);
            bounceTail(room, [&](const RoomData& r) { roll(r); });
            return;
        default:
            // Zones 4 and 5 pass false, so outside floors 1 to 3 their rooms take no draw here and
            // get no trap.
            if (!deepRow) return;
            maybe(2);
            maybe(1);
            maybe(4);
            bounceTail(room, [&](const RoomData& r) { roll(r); });
    }
}

// A row answers the results above the previous row's upTo, up to and including its own. Rows must
// therefore ascend, and the last one must reach 100 for every result to place something.
struct KindRow {
    int32_t upTo;
    int32_t kind;
    int32_t direction;
};

// The draw has 101 results, not 100. In zone 3 the first row owns 0 and 1, a result of 30 still
// gives a confuse trap, and 31 gives a teleport trap.
Ref<Trap> placeByTable(const RoomData& room, const std::vector<KindRow>& table) {
    const int32_t r = RandomIntInRange(0, 100);
    for (const KindRow& row : table)
        if (r <= row.upTo) return PlaceTrapInRoom(room, row.kind, row.direction);
    return nullptr;
}

const std::vector<KindRow>& zone3Table() {
    static const std::vector<KindRow> table{{1, kTrapBounce, kBounceSpin}, {5, kTrapBounce, kBounceOmni},
                                            {10, kTrapDoor, -1},           {30, kTrapConfuse, -1},
                                            {45, kTrapTeleport, -1},       {60, kTrapSpike, -1},
                                            {75, kTrapBomb, -1},           {100, kTrapBounce, kBounceFree}};
    return table;
}

// The last four rows share 41 to 100 evenly, 15 results for each diagonal direction, so 60 of the
// 101 results are diagonal bounce traps.
const std::vector<KindRow>& zone4Table() {
    static const std::vector<KindRow> table{
        {5, kTrapBounce, kBounceOmni}, {10, kTrapDoor, -1},  {20, kTrapConfuse, -1},
        {30, kTrapBomb, -1},           {40, kTrapSpike, -1}, {55, kTrapBounce, 4},
        {70, kTrapBounce, 5},          {85, kTrapBounce, 6}, {100, kTrapBounce, 7}};
    return table;
}

// Wraps a bare rectangle for the table rolls. They read only its position and size, so the last
// two arguments do not affect the roll.
RoomData rectRoom(int32_t x, int32_t y, int32_t w, int32_t h) { return RoomData(x, y, w, h, 0, false); }

Ref<Trap> rollZone3(const RoomData& room) { return placeByTable(room, zone3Table()); }
Ref<Trap> rollZone4(const RoomData& room) { return placeByTable(room, zone4Table()); }
Ref<Trap> rollZone5(const RoomData& room) { return PlaceRandomTrapZone5(room.x, room.y, room.w, room.h); }

void highZone(bool deepRow, const RoomRoll& roll) {
    const int32_t floor = runState().currentLevel;
    forEachTrapRoom([&](const RoomData& room) { highZoneRecipe(room, floor, deepRow, roll); });
}

// Takes a draw only in zone 5 away from floor 3; there the weight is 0 or 5 with even chance. A
// caller in another zone gets 5 without a draw.
int32_t trapDoorWeightZone5() {
    const RunState& run = runState();
    if (run.currentZone != 5) return 5;
    if (run.currentLevel == 3) return 0;
    return RandomIntInRange(0, 1) == 0 ? 0 : 5;
}

// The fire trap's wall: far enough from the start, not in row 0, floor on the side it faces.
Ref<Trap> tryFireTrapAt(const Point& p) {
    if (std::sqrt(static_cast<double>(p.x) * p.x + static_cast<double>(p.y) * p.y) < kFireTrapMinDistance)
        return nullptr;
    // The side is drawn before the floor and row tests, so a wall that passes the distance test
    // costs this draw even when it is then refused.
    const bool right = RandomIntInRange(0, 1) == 0;
    if (!Level::IsFloorAt(right ? p.x + 1 : p.x - 1, p.y) || p.y == 0) return nullptr;
    // The map changes only after every test has passed, so refused tries leave the walls as they
    // were.
    Level::SetTileAt(p.x, p.y, kTileCatacombWall, -1);
    return New<FireTrap>()->New(p.x, p.y, right ? 0 : 2, false);
}
}  // namespace

void PlaceTraps() {
    constexpr std::u16string_view line = u"PLACETRAPS";
    (void)line;
    switch (runState().currentZone) {
        case 2:
            PlaceTrapsZone2();
            break;
        case 3:
            PlaceTrapsZone3();
            break;
        case 4:
            PlaceTrapsZone4();
            break;
        case 5:
            PlaceTrapsZone5();
            break;
        default:
            PlaceTrapsZone1();
    }
}

void PlaceTrapsZone1() {
    const int32_t floor = runState().currentLevel;
    forEachTrapRoom([&](const RoomData& room) { lowZoneRecipe(room, floor, bounce, bounce); });
}

void PlaceTrapsZone2() {
    const int32_t floor = runState().currentLevel;
    forEachTrapRoom(
        [&](const RoomData& room) { lowZoneRecipe(room, floor, zone2Floor3Bounce, zone2DeepBounce); });
}

void PlaceTrapsZone3() { highZone(true, rollZone3); }

void PlaceTrapsZone4() {
    highZone(false, rollZone4);
    // Runs once after the room walk, on every floor of the zone, even where the rooms themselves
    // get nothing.
    PlaceZone4FireTrap();
}

void PlaceTrapsZone5() { highZone(false, rollZone5); }

Ref<Trap> PlaceRandomTrapZone3(int32_t x, int32_t y, int32_t w, int32_t h) {
    return rollZone3(rectRoom(x, y, w, h));
}

Ref<Trap> PlaceRandomTrapZone4(int32_t x, int32_t y, int32_t w, int32_t h) {
    return rollZone4(rectRoom(x, y, w, h));
}

// Kinds and weights run in parallel, so both lists must keep the same order. A door weight of 0
// lowers the total from 95 to 90 and can never be picked: r = 30 loses 10 and 20, steps over the
// door because 0 >= 0, and lands on the bounce trap.
Ref<Trap> PlaceRandomTrapZone5(int32_t x, int32_t y, int32_t w, int32_t h) {
    static constexpr int32_t kKinds[] = {kTrapBomb, kTrapSpike, kTrapDoor, kTrapBounce, kTrapScatter};
    // This may take a draw, and it has to come before the pick because the pick's total depends on
    // it.
    const int32_t doorWeight = trapDoorWeightZone5();
    WeightedPicker picker;
    for (int32_t weight : {10, 20, doorWeight, 50, 10}) picker.Add(weight);
    const int32_t i = picker.Pick(true);
    return PlaceTrapInRoom(x, y, w, h, kKinds[i], -1);
}

Ref<Trap> PlaceTrapInRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, int32_t direction) {
    // A diagonal trap in a rectangle with x 10 and w 6 is searched with x 11 and w 4.
    const bool diagonal = isDiagonal(kind, direction);
    for (int32_t attempt = 0; attempt < kTrapTries; ++attempt) {
        const Ref<Point> c = diagonal ? GetFreePointInRect(x + 1, y + 1, w - 2, h - 2, true, true, false)
                                      : GetFreePointInRect(x, y, w, h, true, true, false);
        // A search that finds no free point still counts as a try, and the next try searches
        // afresh.
        if (!c) continue;
        if (Ref<Trap> trap = tryCell(*c, kind, direction)) return trap;
    }
    return nullptr;
}

Ref<Trap> PlaceTrapInRoom(const RoomData& room, int32_t kind, int32_t direction) {
    return PlaceTrapInRoom(room.x, room.y, room.w, room.h, kind, direction);
}

Ref<Trap> PlaceTrapInRoom(const RoomData& room, int32_t kind) { return PlaceTrapInRoom(room, kind, -1); }

Ref<Trap> PlaceZone4FireTrap() {
    const std::vector<Point> walls =
        CollectWallCells([](const Tile& tile) { return tile.IsOrdinaryWall(true, false, false); });
    if (walls.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(walls.size()) - 1;
    for (int32_t attempt = 0; attempt < kFireTrapTries; ++attempt) {
        // Refused walls stay in the list and can be drawn again, so the tries need not reach every
        // wall.
        const Point& p = walls[static_cast<size_t>(RandomIntInRange(0, last))];
        if (Ref<Trap> trap = tryFireTrapAt(p)) return trap;
    }
    return nullptr;
}

}  // namespace ossar
