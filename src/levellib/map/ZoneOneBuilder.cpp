#include "levellib/map/ZoneOneBuilder.h"

#include <vector>

#include "levellib/enemies/Beastmaster.h"
#include "levellib/enemies/Bossmaster.h"
#include "levellib/enemies/Merlin.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RNG.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/map/WallShaping.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/SlowDownTrap.h"
#include "levellib/tiles/SpeedUpTrap.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
void note(const String& text) { (void)text; }

// The attempt budget shared by all placements of the floor.
class Budget {
public:
    bool Empty() const { return units_ <= 0; }
    // Takes one unit; true when that used up the budget.
    bool Take() { return --units_ <= 0; }

private:
    int32_t units_ = 4999;
};

// Attaches a room to the parent, every attempt taking one unit; null when the budget ran out.
Ref<RoomData> attachCounted(Budget& budget, const Ref<RoomData>& parent) {
    for (;;) {
        Ref<RoomData> room = PlaceRoomDataZone1(parent.get());
        const bool spent = budget.Take();
        if (room) return room;
        if (spent) return nullptr;
    }
}

// The room chain and which room takes the exit.
struct Chain {
    Ref<RoomData> r1, r2, r3, r4, r5, r6, r7;
    int32_t marker = 0;
    bool r4EndsChain = false;
    bool r5ExtendsR4 = false;
    Ref<RoomData> exitRoom;
};

bool placeRoom5(Budget& budget, Chain& c) {
    note(u"CREATEMAP ZONE1: Trying to place room 5");
    if (budget.Empty()) return false;
    for (;;) {
        Ref<RoomData> parent = c.r4;
        if (RandomIntInRange(0, 50) == 0) parent = RandomIntInRange(0, 1) == 0 ? c.r3 : c.r1;
        Ref<RoomData> room = PlaceRoomDataZone1(parent.get());
        const bool spent = budget.Take();
        if (room) {
            c.r5 = room;
            const bool onR4 = parent == c.r4;
            c.r5ExtendsR4 = onR4;
            c.r4EndsChain = !onR4;
            c.marker = onR4 ? 4 : 3;
            return true;
        }
        if (spent) return false;
    }
}

bool placeRoom6(Budget& budget, Chain& c) {
    note(u"CREATEMAP ZONE1: Trying to place room 6");
    if (budget.Empty()) return false;
    for (;;) {
        Ref<RoomData> parent = c.r1;
        if (RandomIntInRange(0, 50) == 0) parent = RandomIntInRange(0, 10) != 0 ? c.r4 : c.r5;
        if (Ref<RoomData> room = PlaceRoomDataZone1(parent.get())) {
            c.r6 = room;
            if ((parent == c.r4 && c.r4EndsChain) || (parent == c.r5 && c.r5ExtendsR4)) {
                c.marker = 5;
                c.r4EndsChain = false;
            }
            return true;
        }
        if (budget.Take()) return false;
    }
}

bool placeRoom7(Budget& budget, Chain& c) {
    note(u"CREATEMAP ZONE1: Trying to place room 7");
    if (!runState().zoneBuilderOption) return true;
    for (;;) {
        if (budget.Take()) return false;
        const int32_t a = RandomIntInRange(0, 1);
        const int32_t b = RandomIntInRange(0, 1);
        const Ref<RoomData>& parent = a == 0 ? (b == 0 ? c.r1 : c.r3) : (b == 0 ? c.r2 : c.r4);
        if (Ref<RoomData> room = PlaceRoomDataZone1(parent.get())) {
            c.r7 = room;
            if (parent == c.r4 && c.r4EndsChain) c.exitRoom = room;
            return true;
        }
    }
}

bool buildChain(Budget& budget, Chain& c) {
    c.r1 = CreateFirstRoom();
    note(u"CREATEMAP ZONE1: Trying to place room 2");
    if (!(c.r2 = attachCounted(budget, c.r1))) return false;
    note(u"CREATEMAP ZONE1: Trying to place room 3");
    if (budget.Empty() || !(c.r3 = attachCounted(budget, c.r2))) return false;
    note(u"CREATEMAP ZONE1: Trying to place room 4");
    if (budget.Empty() || !(c.r4 = attachCounted(budget, c.r3))) return false;
    return placeRoom5(budget, c) && placeRoom6(budget, c) && placeRoom7(budget, c);
}

bool placeChainExit(Chain& c) {
    if (!c.exitRoom) c.exitRoom = c.marker == 4 ? c.r5 : c.marker == 5 ? c.r6 : c.r4;
    c.exitRoom->exitRoom = true;
    return PlaceExit(*c.exitRoom);
}

const char16_t* floorNpcName(int32_t floor) {
    switch (floor) {
        case 1:
            return u"beastmaster";
        case 2:
            return u"merlin";
        case 3:
            return u"bossmaster";
        default:
            return nullptr;
    }
}

Ref<Enemy> newFloorNpc(int32_t floor, int32_t x, int32_t y) {
    switch (floor) {
        case 1:
            return New<Beastmaster>()->New(x, y, 1, true);
        case 2:
            return New<Merlin>()->New(x, y, 1, true);
        default:
            return New<Bossmaster>()->New(x, y, 1, true);
    }
}

bool npcPointRejected(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    if (!tile || tile->type == kTileFloor || Level::IsNextToDoor(x, y)) return true;
    const Tile* below = Level::GetTileAt(x, y + 1);
    return !below || below->IsOrdinaryWall(false, false, false);
}

bool deployNpc(Budget& budget, const RoomData& r3) {
    note(u"CREATEMAP ZONE1: Deploying NPCs if necessary");
    const RunState& run = runState();
    const char16_t* name = floorNpcName(run.currentLevel);
    const bool wanted = name && !GameData::GetNpcFlag(name);
    budget.Take();
    if (!wanted || run.allZonesMode || run.dancePadMode || run.forceLevelReset) return true;
    if (budget.Empty()) return false;
    for (;;) {
        const int32_t x = r3.x + RandomIntInRangeReplay(0, r3.w - 1, -1);
        const int32_t y = r3.y + RandomIntInRangeReplay(0, r3.h - 1, -1);
        if (npcPointRejected(x, y)) {
            if (budget.Take()) return false;
            continue;
        }
        budget.Take();
        if (const Ref<Enemy> npc = newFloorNpc(run.currentLevel, x, y))
            note(u"CREATEMAP: NPC placed at " + fromInt(npc->x) + u", " + fromInt(npc->y));
        return true;
    }
}

bool placeShop(Budget& budget) {
    note(u"CREATEMAP ZONE1: Placing shop");
    if (budget.Empty()) return false;
    while (!PlaceRoomZone1(3, nullptr))
        if (budget.Take()) return false;
    return true;
}

bool fillSecretRooms() {
    const RunState& run = runState();
    int32_t& chests = levelState().chestsRemaining;
    chests = run.allZonesMode ? 1 : RandomIntInRange(1, 2);
    note(u"CREATEMAP ZONE1: Placing secret rooms");
    CreateSecretRooms(4);
    note(u"CREATEMAP ZONE1: Filling secret rooms.  Chests remaining: " + fromInt(chests));
    if (!populationSteps().fillSecretRooms()) return false;
    note(u"CREATEMAP ZONE1: Finished filling secret rooms!  Chests remaining: " + fromInt(chests));
    if (!run.allZonesMode) chests = run.currentLevel <= 2 ? 2 : 1;
    return true;
}

struct TorchRange {
    int32_t lo, hi;
};

TorchRange torchRange(int32_t floor) {
    switch (floor) {
        case 1:
            return {4, 5};
        case 2:
            return {3, 4};
        case 3:
            return {2, 3};
        case 4:
            return {1, 2};
        default:
            return {0, 1};
    }
}

bool isDoorTile(const Tile& tile) {
    return tile.type == kTileDoor || tile.type == kTileLockedDoor || tile.type == kTileWiredDoor ||
           (tile.type == kTileMetalDoor && !tile.HasLink());
}

void placeTorchesInRoom(const RoomData& room, int32_t n) {
    const bool shop = room.kind == 3;
    int32_t tries = shop ? 199 : 49;
    const float spacing = shop ? 2.0f : 3.5f;
    if (shop) n = 20;
    if (n <= 0) return;
    for (; n > 0 && tries > 0; --tries) {
        const Ref<Point> p = populationSteps().randomWallPointOnRoomEdge(room.x, room.y, room.w, room.h);
        Tile* tile = Level::GetTileAt(p->x, p->y);
        if (!tile || isDoorTile(*tile) || Level::DistanceToNearestLightSource(*tile) < spacing) continue;
        tile->AddTorch();
        --n;
    }
}

void finishFloor(int32_t floor) {
    const PopulationSteps& steps = populationSteps();
    steps.addStoneWalls();
    steps.placeTraps();
    steps.placeEnemies();
    ReplaceOneBounceTrap();
    PlaceRoomTorches();
    steps.placeCrateOrBarrel();
    steps.placeChests(floor == 1);
    PlaceResourceWall();
    steps.placeLockedChests();
    steps.placeZoneShrine();
    note(u"CREATEMAP ZONE1: Cleaning up pending tiles");
    CleanUpPendingTiles();
    Level::PlaceVudivireArea();
    note(u"CREATEMAP ZONE1: Finished!");
}
}  // namespace

bool CreateMapZone1() {
    InitNewMap();
    Budget budget;
    Chain chain;
    if (!buildChain(budget, chain) || !placeChainExit(chain)) return false;
    if (!deployNpc(budget, *chain.r3) || !placeShop(budget)) return false;
    note(u"CREATEMAP ZONE1: Filling out walls surrounding all floor");
    FillWallsAroundFloor();
    PadWalls();
    populationSteps().processSpecialRooms();
    if (!runState().forceLevelReset) CreateIndestructibleBorder();
    if (!fillSecretRooms()) return false;
    finishFloor(runState().currentLevel);
    return true;
}

bool PlaceExit(RoomData& room) {
    note(u"PLACEEXIT: Placing exit in room " + Rect(room.x, room.y, room.w, room.h).ToString());
    for (int32_t i = 0; i < 499; ++i) {
        const int32_t x = room.x + RandomIntInRange(0, room.w - 1);
        const int32_t y = room.y + RandomIntInRange(0, room.h - 1);
        const Tile* tile = Level::GetTileAt(x, y);
        if (!tile || tile->type != kTileFloor || Level::IsNextToDoor(x, y) || IsWallAt(x, y + 1, false))
            continue;
        Level::PlaceLockedExitStairs(x, y);
        return true;
    }
    note(u"PLACEEXIT: Unable to place exit");
    return false;
}

void FillWallsAroundFloor() {
    std::vector<Point> floors;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if ((tile->type >= 0 && tile->type <= 24) || (tile->type == kTileMetalDoor && tile->HasLink()))
            floors.emplace_back(tile->x, tile->y);
    });
    for (const Point& p : floors)
        for (int32_t ny = p.y - 1; ny <= p.y + 1; ++ny)
            for (int32_t nx = p.x - 1; nx <= p.x + 1; ++nx)
                if (!Level::GetTileAt(nx, ny)) New<Tile>()->New(nx, ny, kTileCorridorDirt, false, -1);
}

void ReplaceOneBounceTrap() {
    note(u"CREATEMAP ZONE1: Placing one speedup or slowdown trap");
    for (int32_t i = 0; i < 500; ++i) {
        const Ref<Trap> trap = GetRandomTrap();
        if (!trap || trap->kind != kTrapBounce || trap->deleted) continue;
        const int32_t x = trap->x, y = trap->y;
        trap->Die();
        if (RandomIntInRange(0, 1) == 0) {
            New<SpeedUpTrap>()->New(x, y);
            note(u"CREATEMAP ZONE1: Speedup trap placed at " + fromInt(x) + u", " + fromInt(y));
        } else {
            New<SlowDownTrap>()->New(x, y);
            note(u"CREATEMAP ZONE1: Slowdown trap placed at " + fromInt(x) + u", " + fromInt(y));
        }
        return;
    }
}

void PlaceRoomTorches() {
    note(u"CREATEMAP ZONE1: Placing torches");
    const TorchRange range = torchRange(runState().currentLevel);
    std::vector<Ref<RoomData>> rooms = levelState().rooms;
    if (levelState().firstRoom) rooms.push_back(levelState().firstRoom);
    for (const Ref<RoomData>& room : rooms) placeTorchesInRoom(*room, RandomIntInRange(range.lo, range.hi));
}

}  // namespace ossar
