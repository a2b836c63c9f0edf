/*
 * Builds a floor inside one of four quadrants around the start room: an exit stub and six stubs
 * are carved, the rest is filled with rock, and the stubs grow at random before exit, shop, secret
 * rooms and population are added. The stub-laying templates run on a trial map first and then,
 * unless that trial settles a failure, on the level itself. Both runs must make the same draws in
 * the same order, because the second replays the first from a restored random state. The steps
 * share levelState(), and the positions in its room list carry meaning until the start room is
 * dropped.
 */
#include "levellib/map/ZoneFourBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/BuilderTail.h"
#include "levellib/map/Level.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomChain.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/SearchBound.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/map/TrialMap.h"
#include "levellib/map/WallShaping.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
constexpr const char16_t* kPrefix = u"CREATEMAP ZONE4: ";
constexpr int32_t kStubSize = 5;

// The builder's progress lines: nothing reads them, so none is formatted.
void note(std::u16string_view line) { (void)line; }

// The upper stub limits stop 5 short of the quadrant's upper bounds because a room covers x to x +
// w inclusive: a stub at 12 reaches 17, which is xmax.
const ZoneFourQuadrant kQuadrants[4] = {
    {{12, 12, 5, 5}, -2, 17, -2, 17, -2, 12, -2, 12},
    {{12, -17, 5, 5}, -2, 17, -17, 2, -2, 12, -17, -3},
    {{-17, 12, 5, 5}, -17, 2, -2, 17, -17, -3, -2, 12},
    {{-17, -17, 5, 5}, -17, 2, -17, 2, -17, -3, -17, -3},
};

// StartOver is retried inside CreateMapZone4, while GaveUp ends it with false and leaves the next
// attempt to the caller.
enum class Outcome { Built, GaveUp, StartOver };

// Only corners are compared, whatever the rooms' sizes. Two stubs with corners 6 apart on one axis
// cover 0 to 5 and 6 to 11, so they touch but share no cell.
bool isStubCornerNear(int32_t roomX, int32_t roomY, int32_t x, int32_t y) {
    return std::abs(roomX - x) <= 5 && std::abs(roomY - y) <= 5;
}

// The stubs' rooms listed in the level and carved into the tile map.
class BuiltStubs {
public:
    // Emptying the list first fixes the order later steps index by: 0 is the start room, 1 the
    // exit stub, 2 to 7 the six stubs.
    void StartRoom() {
        LevelState& state = levelState();
        state.rooms = {};
        state.rooms.push_back(CreateFirstRoom());
    }
    bool ExitStub(const Rect& e) {
        levelState().rooms.push_back(New<RoomData>(e.x, e.y, e.w, e.h, 0, false));
        return CreateRoomAt(e.x, e.y, kStubSize, kStubSize, 0, kTileDirtWall, 0, false);
    }
    bool Stub(int32_t x, int32_t y) {
        levelState().rooms.push_back(New<RoomData>(x, y, kStubSize, kStubSize, 0, false));
        return CreateRoomPlain(x, y, kStubSize, kStubSize, 0);
    }
    static bool IsNearARoom(int32_t x, int32_t y) { return IsStubNearARoom(x, y); }
    // Not known ahead: the search draws.
    static bool LeavesNoPosition(const ZoneFourQuadrant&) { return false; }
};

// The same rooms kept as corners and carved into a trial map: the same draws and tile changes,
// no tiles.
class TrialStubs {
public:
    void StartRoom() {
        // CreateFirstRoom's room.
        add(-3, -3);
        TryRoomAt(map_, -3, -3, 6, 6, 4, kTileDirtWall, true);
    }
    bool ExitStub(const Rect& e) {
        add(e.x, e.y);
        return TryRoomAt(map_, e.x, e.y, kStubSize, kStubSize, 0, kTileDirtWall, false);
    }
    bool Stub(int32_t x, int32_t y) {
        add(x, y);
        return TryRoomAt(map_, x, y, kStubSize, kStubSize, 0, kTileDirtWall, true);
    }
    // Must give the same answer as IsStubNearARoom, or the trial's draws would part from those of
    // the built stubs. The corner scan covers positions the bit masks do not hold.
    bool IsNearARoom(int32_t x, int32_t y) const {
        if (StubNearPositions::InWindow(x, y)) return near_.IsNear(x, y);
        return std::any_of(corners_.begin(), corners_.end(),
                           [x, y](const Point& c) { return isStubCornerNear(c.x, c.y, x, y); });
    }
    bool LeavesNoPosition(const ZoneFourQuadrant& q) const {
        return near_.CoversAll(q.stubXlo, q.stubXhi, q.stubYlo, q.stubYhi);
    }
    const TrialMap& Map() const { return map_; }

private:
    void add(int32_t x, int32_t y) {
        corners_.emplace_back(x, y);
        near_.Add(x, y);
    }

    TrialMap map_;
    std::vector<Point> corners_;
    StubNearPositions near_;
};

template <class Stubs>
bool placeStubs(const ZoneFourQuadrant& q, Stubs& stubs) {
    // Shared by all six stubs, not renewed for each: 120 refusals on the first leave 380 for the
    // rest.
    int32_t budget = 500;
    for (int32_t stub = 0; stub < 6; ++stub) {
        // With no free position each pair of draws is refused until the budget is spent: the draws
        // are skipped (no observer may watch).
        if (stubs.LeavesNoPosition(q)) {
            // Each refused pair costs two draws and one unit of budget, so 380 left means 760
            // draws skipped. The random state then ends where the loop below would have left it.
            skipConsumingDraws(2 * static_cast<uint64_t>(budget));
            return false;
        }
        int32_t x = 0, y = 0;
        for (;;) {
            x = RandomIntInRange(q.stubXlo, q.stubXhi);
            y = RandomIntInRange(q.stubYlo, q.stubYhi);
            if (!stubs.IsNearARoom(x, y)) break;
            if (--budget <= 0) return false;
        }
        note(u"Creating room stub");
        if (!stubs.Stub(x, y)) return false;
    }
    return true;
}

// The quadrant, the start room, the exit stub and six stubs; the quadrant, or null when the
// stubs do not fit.
template <class Stubs>
const ZoneFourQuadrant* layStubs(Stubs& stubs) {
    // The quadrant is drawn before any room is made, and the returned pointer refers to the static
    // table, so it outlives this call.
    note(u"Creating room stubs");
    const ZoneFourQuadrant& q = ZoneFourQuadrantFor(RandomIntInRange(0, 3));
    stubs.StartRoom();
    note(u"Creating exit room stub");
    if (!stubs.ExitStub(q.exitStub) || !placeStubs(q, stubs)) return nullptr;
    return &q;
}

// What the stubs' trial changes of the level, put back when the stubs are to be made after all.
struct TrialStart {
    RandomState random;
    int32_t tileChanges;
    bool hasTar;
    int32_t lastRoomKind;
};

TrialStart trialStart() {
    const LevelState& state = levelState();
    return {randomState(), state.tileChangeCount, state.levelHasTar, state.lastRoomKind};
}

// Without this the built stubs would draw a different layout from the one tried, and the trial's
// tile changes would be counted twice.
void putTrialStartBack(const TrialStart& start) {
    LevelState& state = levelState();
    randomState() = start.random;
    state.tileChangeCount = start.tileChanges;
    state.levelHasTar = start.hasTar;
    state.lastRoomKind = start.lastRoomKind;
}

// Most layouts start over when their stubs do not fit, having made nothing the next one reads but
// their draws and tile changes. The stubs are tried without tiles first: when they do not fit, the
// draws and changes stand (those of the tiles' ends included) and no tile was made; else the trial
// is put back and the stubs are made. Draws an observer watches are made one by one, on tiles.
bool stubsFitOnTrial() {
    // True means only that the stubs are to be made on tiles, not that they fit: it is also the
    // answer when no trial ran or the trial map could not answer. The caller still has to check
    // the result of layStubs.
    if (randomState().observer) return true;
    const TrialStart start = trialStart();
    TrialStubs trial;
    if (layStubs(trial) || !trial.Map().Answered()) {
        putTrialStartBack(start);
        return true;
    }
    trial.Map().EndTiles();
    return false;
}

// Only cells with no tile or type -1 are filled, so the carved stubs survive. Both bounds are
// included: -2 to 17 gives 20 cells a side.
void fillSolidRock(const ZoneFourQuadrant& q) {
    for (int32_t x = q.xmin; x <= q.xmax; ++x)
        for (int32_t y = q.ymin; y <= q.ymax; ++y) {
            const Tile* tile = Level::GetTileAt(x, y);
            if (!tile || tile->type == -1) Level::SetTileAt(x, y, kTileDirtWall, -1);
        }
}

}  // namespace

bool IsStubNearARoom(int32_t x, int32_t y) {
    const std::vector<Ref<RoomData>>& rooms = levelState().rooms;
    return std::any_of(rooms.begin(), rooms.end(), [x, y](const Ref<RoomData>& room) {
        return isStubCornerNear(room->x, room->y, x, y);
    });
}

void StubNearPositions::Add(int32_t roomX, int32_t roomY) {
    const int32_t y0 = std::max(roomY - 5, kLow) - kLow;
    const int32_t y1 = std::min(roomY + 5, kHigh) - kLow;
    // A room wholly above or below the window marks nothing; returning here also keeps the shifts
    // below from getting negative or oversized counts.
    if (y0 > y1) return;
    // Sets bits y0 to y1: for 2 and 4 it is 32 - 4 = 28, binary 11100. With y1 at 31 the first
    // term wraps to 0 and the unsigned subtraction still gives the right bits.
    const uint32_t rows = (2u << y1) - (1u << y0);
    for (int32_t x = std::max(roomX - 5, kLow); x <= std::min(roomX + 5, kHigh); ++x)
        columns_[static_cast<size_t>(x - kLow)] |= rows;
}

// An empty range, or one reaching outside the window, answers false, which merely means the caller
// goes on drawing.
bool StubNearPositions::CoversAll(int32_t xlo, int32_t xhi, int32_t ylo, int32_t yhi) const {
    if (xlo > xhi || ylo > yhi || !InWindow(xlo, ylo) || !InWindow(xhi, yhi)) return false;
    const uint32_t rows = (2u << (yhi - kLow)) - (1u << (ylo - kLow));
    for (int32_t x = xlo; x <= xhi; ++x)
        if ((columns_[static_cast<size_t>(x - kLow)] & rows) != rows) return false;
    return true;
}

// Directions are 0 right, 1 down, 2 left, 3 up. A side of 9 grows no further, so a stub of 5 can
// gain 4 on each axis. The loops run to h or w inclusive to test the whole line the room would
// take in next, and one floor cell there refuses the step.
bool IsExpansionRefused(const RoomData& r, int32_t dir, const ZoneFourQuadrant& q) {
    const bool wide = dir == 0 || dir == 2;
    if ((wide && r.w > 8) || (!wide && r.h > 8)) return true;
    switch (dir) {
        case 0:
            if (r.x + r.w >= q.xmax) return true;
            for (int32_t k = 0; k <= r.h; ++k)
                if (Level::IsFloorAt(r.x + r.w + 1, r.y + k)) return true;
            return false;
        case 1:
            if (r.y + r.h >= q.ymax) return true;
            for (int32_t k = 0; k <= r.w; ++k)
                if (Level::IsFloorAt(r.x + k, r.y + r.h + 1)) return true;
            return false;
        case 2:
            if (r.x <= q.xmin) return true;
            for (int32_t k = 0; k <= r.h; ++k)
                if (Level::IsFloorAt(r.x - 1, r.y + k)) return true;
            return false;
        default:
            if (r.y <= q.ymin) return true;
            for (int32_t k = 0; k <= r.w; ++k)
                if (Level::IsFloorAt(r.x + k, r.y - 1)) return true;
            return false;
    }
}

namespace {
// Growing left or up moves the corner too, so the opposite edge stays put: x 4 with w 5 becomes x
// 3 with w 6, both ending at 9.
void grow(RoomData& r, int32_t dir) {
    if (dir == 2) --r.x;
    if (dir == 3) --r.y;
    if (dir == 0 || dir == 2) ++r.w;
    if (dir == 1 || dir == 3) ++r.h;
}

// False when a grown room could not be carved.
bool expandRooms(const ZoneFourQuadrant& q) {
    int32_t budget = 500;
    int32_t expansions = 0;
    for (;;) {
        // Index 0, the start room, is never grown, so this must run while that room still heads
        // the list.
        const int32_t i = RandomIntInRange(1, 7);
        const int32_t dir = RandomIntInRange(0, 3);
        RoomData& room = *levelState().rooms.at(static_cast<size_t>(i));
        if (IsExpansionRefused(room, dir, q)) {
            // Running out of refusals is a normal end, not a failure.
            if (--budget <= 0) return true;
            continue;
        }
        note(u"Expanding room");
        grow(room, dir);
        // The last argument is false for the exit stub alone, matching how ExitStub first carved
        // it.
        if (!CreateRoomAt(room.x, room.y, room.w, room.h, 0, kTileDirtWall, 0, i != 1)) return false;
        // The check follows the count, so the 41st expansion is still carved before the loop ends.
        if (++expansions > 40) return true;
    }
}

// Drawing from 2 to 7 leaves out the start room and the exit stub.
bool recarveOneStub() {
    const int32_t j = RandomIntInRange(2, 7);
    const int32_t c = RandomIntInRange(0, 1);
    const RoomData& room = *levelState().rooms.at(static_cast<size_t>(j));
    return CreateRoomPlain(room.x, room.y, room.w, room.h, c == 0 ? 1 : 2);
}

// The exit point and then the shop share one budget of 499 tries.
bool placeExitAndShop(const RoomData& stub) {
    note(u"Placing exit in room 1");
    int32_t n = 499;
    for (;;) {
        const int32_t x = stub.x + RandomIntInRange(0, stub.w - 1);
        const int32_t y = stub.y + RandomIntInRange(0, stub.h - 1);
        // A cell with no tile beneath it is refused just like one above an ordinary wall.
        const Tile* below = Level::GetTileAt(x, y + 1);
        if (Level::IsFloorAt(x, y) && below && !below->IsOrdinaryWall(false, false, false)) {
            Level::PlaceLockedExitStairs(x, y);
            break;
        }
        if (--n <= 0) return false;
    }
    note(u"Placing shop");
    for (;;) {
        // The count drops before the try, so an exit found at once leaves 498 shop tries, and one
        // found after 498 refusals leaves none.
        if (--n <= 0) return false;
        if (PlaceRoomZone4(3)) return true;
    }
}

bool fillSecretRooms() {
    int32_t& chests = levelState().chestsRemaining;
    const RunState& run = runState();
    chests = 1;
    // Ten of the 101 possible values give the second chest. In all-zones mode the draw is not made
    // at all, which shifts every later draw.
    if (!run.allZonesMode && RandomIntInRange(0, 100) <= 9) chests = 2;
    note(u"Placing secret rooms 2");
    CreateSecretRooms(4);
    note(u"Filling secret rooms");
    if (!populationSteps().fillSecretRooms()) return false;
    if (!run.allZonesMode && run.currentLevel <= 2 && chests < 1) chests = 1;
    return true;
}

void populate() {
    const PopulationSteps& steps = populationSteps();
    steps.addStoneWalls();
    steps.addHarderStoneWalls();
    steps.placeTraps();
    steps.placeEnemies();
    ReplaceOneBounceTrap(kPrefix, u"/");
    PlaceTorchesAnywhere();
    PlaceContainers();
    FinishFloor({true, true});
}

Outcome layOut(bool restart) {
    InitNewMapForZone(!restart);
    if (!stubsFitOnTrial()) return Outcome::StartOver;
    BuiltStubs built;
    const ZoneFourQuadrant* laid = layStubs(built);
    if (!laid) return Outcome::StartOver;
    const ZoneFourQuadrant& q = *laid;
    LevelState& state = levelState();
    fillSolidRock(q);
    note(u"Placing secret rooms 1");
    CreateSecretRooms(3);
    if (!expandRooms(q) || !recarveOneStub()) return Outcome::StartOver;
    // Dropping the start room puts the exit stub at the front and moves every index down by one,
    // so the steps that draw indices have to come before this.
    state.rooms.erase(state.rooms.begin());
    RoomData& exitStub = *state.rooms.front();
    exitStub.exitRoom = true;
    if (!placeExitAndShop(exitStub)) return Outcome::GaveUp;
    ProcessSpecialRoomsAndBorder();
    if (!fillSecretRooms()) return Outcome::GaveUp;
    populate();
    return Outcome::Built;
}
}  // namespace

// The mask keeps any argument inside the table: 5 gives 1 and -1 gives 3.
const ZoneFourQuadrant& ZoneFourQuadrantFor(int32_t d) { return kQuadrants[d & 3]; }

// One limit for both the zone 4 and zone 5 builders; assigning through the reference changes it
// for both.
int64_t& zoneStartOverLimit() {
    static int64_t limit = kZoneStartOverLimit;
    return limit;
}

bool CreateMapZone4(bool restart) {
    SearchBound startOvers(u"zone 4 builder start-overs", zoneStartOverLimit());
    for (;;) {
        const Outcome outcome = layOut(restart);
        if (outcome != Outcome::StartOver) return outcome == Outcome::Built;
        startOvers.Try();
        // The random state is not rewound between attempts, so the next layout continues with
        // fresh draws instead of repeating the failed one.
        restart = true;
    }
}

}  // namespace ossar
