// Zone 4's enemy recipe, one for every floor: the floor number changes levels and adds steps;
// large plain rooms may get gargoyles; every floor ends with wall spiders.
#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/game/GameData.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/RecipeSteps.h"
#include "levellib/population/WallSpiders.h"
#include "levellib/population/ZoneEnemies.h"

namespace ossar {

namespace {
using namespace recipe;

// The second entry has neither search nor maker, so it yields no enemy. It holds its place among
// the five; taking it out would change the share of the others.
constexpr KindDraw kExtraEnemies{{{
                                     At(Found, ByFloor<Monkey, 4, 3>),
                                     At(CellSearch::None, nullptr),
                                     At(Found, Fixed<Golem, 3>),
                                     At(Found, Fixed<Harpy, 1>),
                                     At(Found, Fixed<Harpy, 1>),
                                 }},
                                 5};

// Kept apart from the rows below because the monkey or blademaster and the deeper floor steps run
// between the two recipes.
constexpr RecipeRow kWarlockOrBat{RowTest::DrawIsNotZero, 2, Put(At(P, UpToFloor<Warlock, 2>)),
                                  Put(At(P, Fixed<Bat, 4>))};

// The three rows are tested one by one, so a room can get a bomber, a lich and a harpy or sleeping
// goblin together.
constexpr RecipeRow kBomberLichHarpy[] = {
    {RowTest::DrawIsZero, 3, Put(At(P, Fixed<GoblinBomber, 1>))},
    {RowTest::DrawIsZero, 2, Put(At(P, UpToFloor<Lich, 3>))},
    {RowTest::DrawIsNotZero, 1, Put(At(P, Fixed<Harpy, 1>)), Put(At(P, Fixed<SleepingGoblin, 1>))},
};

constexpr UpgradeRow kUpgradeTable[] = {{nullptr, -1, {RandomKind}}};

// Both limits are strict and add up: 8 by 5 is 40 and adds nothing, 6 by 7 is 42 and adds one, 8
// by 8 is 64 and adds two.
int32_t extraEnemies(const RoomData& room) {
    const int32_t area = room.w * room.h;
    return GetExtraEnemiesPerRoom(runState()) + (area > 40 ? 1 : 0) + (area > 60 ? 1 : 0);
}

// Rooms of type 0 draw; on 0 a room that is not the exit gets a row or the corners of
// gargoyles when large, one gargoyle of a random type when small. False: the room ends.
bool placeGargoyles(const RoomData& room) {
    if (room.kind != 0) return true;
    // The draw stands before the exit test so that exit rooms use up a number too; swapping the
    // two would change the later draws.
    if (RandomIntInRange(0, 4) != 0 || room.exitRoom) return true;
    const int32_t x = room.x;
    const int32_t y = room.y;
    const int32_t w = room.w;
    const int32_t h = room.h;
    // Both sides must be 5 or less, so a 6 by 4 room counts as large. This is the one path that
    // can return false.
    if (w <= 5 && h <= 5) return PlaceIn(room, At(P, Drawn<Gargoyle, 1, 5>));
    if (RandomIntInRange(0, 1) != 0) {
        const int32_t gy = RandomIntInRange(y + 1, y + h - 2);
        // Every second column, stopping before the room's last one: with x = 10 and w = 8 the
        // gargoyles stand at 12, 14 and 16.
        for (int32_t gx = x + 2; gx < x + w - 1; gx += 2) PlaceGargoyleAt(gx, gy);
    } else {
        PlaceGargoyleAt(x + 2, y + 2);
        PlaceGargoyleAt(x + 2, y + h - 2);
        PlaceGargoyleAt(x + w - 2, y + 2);
        PlaceGargoyleAt(x + w - 2, y + h - 2);
    }
    return true;
}

bool placePoltergeist(const RoomData& room) {
    // Drawn before the references are looked at, so the number is used up even when a poltergeist
    // or curse wraith rules out a new one.
    const bool drawn = RandomIntInRange(0, 4) == 0;
    const EnemyReferences& references = enemyReferences();
    if (!drawn || references.poltergeist || references.floorCurseWraith) return true;
    return PlaceIn(room, At(P, Fixed<Poltergeist, 1>));
}

bool placeMonkeyOrBlademaster(const RoomData& room) {
    // One chance in four, or certain with run flag 0x8. The draw comes first and so happens with
    // the flag set as well.
    const bool monkey = RandomIntInRange(0, 3) == 0 || (runState().runFlags & 0x8) != 0;
    return PlaceIn(room, monkey ? At(P, ByFloor<Monkey, 3, 4>) : At(P, ByFloor<Blademaster, 1, 2>));
}

// Floor 1 makes no draw here, floor 2 makes the armadillo draw, and floor 3 onward adds the pixie
// draw, unless a failed armadillo search has already ended the room.
bool placeDeeperFloorEnemies(const RoomData& room) {
    const int32_t floor = runState().currentLevel;
    if (floor >= 2 && RandomIntInRange(0, 5) == 0 && !PlaceIn(room, At(P, Fixed<Armadillo, 3>))) return false;
    if (floor >= 3 && RandomIntInRange(0, 4) == 0 && !PlaceIn(room, At(PNoWall, Fixed<Pixie, 1>)))
        return false;
    return true;
}

// Flag 0x40 removes the sarcophagus but not the golem. Without the flag, a sarcophagus that finds
// no cell costs the room its golem too.
void placeExitRoomTail(const RoomData& room) {
    if (!room.exitRoom) return;
    if ((runState().runFlags & 0x40) == 0 && !PlaceIn(room, At(P, UpToFloor<Sarcophagus, 3>))) return;
    PlaceIn(room, At(P, Fixed<Golem, 3>));
}

// The first three steps cannot stop the room. From the gargoyles on, the first step to return
// false ends it, so the order decides what a crowded room goes without.
void placeRoomEnemies(const RoomData& room) {
    PlaceExitRoomEnemies(room);
    PlaceMinibosses(RoomOver(room), room.exitRoom);
    PlaceExtraEnemies(room, extraEnemies(room), kExtraEnemies);
    if (!placeGargoyles(room) || !placePoltergeist(room)) return;
    if (!RunRecipe(room, {&kWarlockOrBat, 1}) || !placeMonkeyOrBlademaster(room)) return;
    if (!placeDeeperFloorEnemies(room) || !RunRecipe(room, kBomberLichHarpy)) return;
    placeExitRoomTail(room);
}
}  // namespace

void PlaceEnemiesZone4() {
    WalkRooms(true, placeRoomEnemies);
    // Runs before the wall spiders are placed, so they are not there to be upgraded.
    if ((runState().runFlags & 0x2000) != 0) UpgradeEnemies(2, {300, 699}, kUpgradeTable);
    PlaceWallSpiders(3);
}

}  // namespace ossar
