/*
 * Builds a zone 1 floor in one pass, returning false as soon as the room chain, the NPC, the shop
 * or the secret rooms fail. A single PlacementBudget runs through the first three, so units lost
 * early leave fewer retries later. Once the rooms stand, walls are filled in around the floor,
 * secret rooms are added and finishFloor populates the result. The steps share runState and
 * levelState, above all the chest count, and later steps work on the tiles that earlier ones left.
 */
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
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
void note(const String& text) { (void)text; }

// Null means the floor has no NPC. The name is also the key for GetNpcFlag, and newFloorNpc must
// cover the same floors.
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

// The default case stands for floor 3, since deployNpc returns early on a floor without an NPC
// name.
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

// Plain floor is refused here, the reverse of the zone 2 test. A missing tile below counts as a
// refusal too.
bool npcPointRejected(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    if (!tile || tile->type == kTileFloor || Level::IsNextToDoor(x, y)) return true;
    const Tile* below = Level::GetTileAt(x, y + 1);
    return !below || below->IsOrdinaryWall(false, false, false);
}

bool deployNpc(PlacementBudget& budget, const RoomData& r3) {
    note(u"CREATEMAP ZONE1: Deploying NPCs if necessary");
    const RunState& run = runState();
    const char16_t* name = floorNpcName(run.currentLevel);
    const bool wanted = name && !GameData::GetNpcFlag(name);
    // The unit is spent even when no NPC is wanted. If it was the last one, this step still
    // succeeds and placeShop then fails on the empty budget.
    budget.Take();
    if (!wanted || run.allZonesMode || run.dancePadMode || run.forceLevelReset) return true;
    if (budget.Empty()) return false;
    for (;;) {
        // The draw includes both ends: a room at x 5 with w 4 gives 5 to 8. A refused point costs
        // one unit and draws both coordinates again.
        const int32_t x = r3.x + RandomIntInRangeReplay(0, r3.w - 1, -1);
        const int32_t y = r3.y + RandomIntInRangeReplay(0, r3.h - 1, -1);
        if (npcPointRejected(x, y)) {
            if (budget.Take()) return false;
            continue;
        }
        // The result is ignored because the point is already accepted. A null NPC only skips the
        // note.
        budget.Take();
        if (const Ref<Enemy> npc = newFloorNpc(run.currentLevel, x, y))
            note(u"CREATEMAP: NPC placed at " + fromInt(npc->x) + u", " + fromInt(npc->y));
        return true;
    }
}

bool placeShop(PlacementBudget& budget) {
    note(u"CREATEMAP ZONE1: Placing shop");
    if (budget.Empty()) return false;
    // Each failed attempt costs one unit, a successful one nothing.
    while (!PlaceRoomZone1(3, nullptr))
        if (budget.Take()) return false;
    return true;
}

bool fillSecretRooms() {
    const RunState& run = runState();
    // A reference into the level state, so the notes and the later assignment see what the filling
    // step did to the count.
    int32_t& chests = levelState().chestsRemaining;
    chests = run.allZonesMode ? 1 : RandomIntInRange(1, 2);
    note(u"CREATEMAP ZONE1: Placing secret rooms");
    CreateSecretRooms(4);
    note(u"CREATEMAP ZONE1: Filling secret rooms.  Chests remaining: " + fromInt(chests));
    if (!populationSteps().fillSecretRooms()) return false;
    note(u"CREATEMAP ZONE1: Finished filling secret rooms!  Chests remaining: " + fromInt(chests));
    // Outside the all-zones mode the leftover count is replaced: 2 chests on floors 1 and 2, 1 on
    // later floors. In that mode the leftover stands.
    if (!run.allZonesMode) chests = run.currentLevel <= 2 ? 2 : 1;
    return true;
}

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
    PlacementBudget budget;
    RoomChain chain;
    if (!BuildRoomChain(budget, chain, PlaceRoomDataZone1, u"CREATEMAP ZONE1: ")) return false;
    // chain.r3 is read only after BuildRoomChain has succeeded, and the shop is tried only after
    // the NPC step has.
    if (!deployNpc(budget, *chain.r3) || !placeShop(budget)) return false;
    note(u"CREATEMAP ZONE1: Filling out walls surrounding all floor");
    FillWallsAroundFloor();
    PadWalls();
    populationSteps().processSpecialRooms();
    // A forced level reset skips the border alone; the floor is still filled and can still count
    // as complete.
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
        // Any unfit cell uses up one of the 499 tries, and a room with no fit cell is left as it
        // was.
        if (!tile || tile->type != kTileFloor || Level::IsNextToDoor(x, y) || IsWallAt(x, y + 1, false))
            continue;
        Level::PlaceLockedExitStairs(x, y);
        return true;
    }
    note(u"PLACEEXIT: Unable to place exit");
    return false;
}

void PlaceRoomTorches() {
    PlaceRoomTorchesInRange(u"CREATEMAP ZONE1: ", torchRange(runState().currentLevel), true);
}

}  // namespace ossar
