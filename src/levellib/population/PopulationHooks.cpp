/*
 * Fills two shared tables, placementHooks() and populationSteps(), with the functions that put
 * things on a floor, so that code holding the tables can call them. InstallPopulationHooks sets
 * the three placement hooks and then has installPopulationSteps set the rest. Nothing is placed
 * while this runs: both functions just assign, so a second call stores the same values again. Thin
 * adapters sit in between where a hook needs fewer arguments or a different result than the
 * function behind it.
 */
#include "levellib/population/PopulationHooks.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyPlacementMoves.h"
#include "levellib/enemies/PendingCrates.h"
#include "levellib/items/Item.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/population/BossBattle.h"
#include "levellib/population/BossEntryRoom.h"
#include "levellib/population/Chests.h"
#include "levellib/population/EnemyPlacement.h"
#include "levellib/population/FinalBossFloor.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/SecretRoomContents.h"
#include "levellib/population/Shops.h"
#include "levellib/population/Shrine.h"
#include "levellib/population/ShrineKinds.h"
#include "levellib/population/SpecialRooms.h"
#include "levellib/population/StoneWalls.h"
#include "levellib/population/TrapPlacement.h"

namespace ossar {

namespace {
Ref<Point> freePointInRect(int32_t x, int32_t y, int32_t w, int32_t h, bool avoidLiquid, bool allowNextToWall,
                           bool allowType19) {
    return GetFreePointInRect(x, y, w, h, avoidLiquid, allowNextToWall, allowType19);
}

// Reduces the item lookup to yes or no; the item found is not handed on.
bool hasItemAt(int32_t x, int32_t y) { return Item::GetItemAt(x, y, nullptr) != nullptr; }

void placeZoneShrine() { PlaceZoneShrine(); }
// Fixes the last three arguments of New, so a caller chooses the cell and kind alone. The hook
// returns nothing, so the new shrine does not reach the caller.
void newShrine(int32_t x, int32_t y, int32_t kind) { New<Shrine>()->New(x, y, kind, nullptr, false, false); }
// The pointer cast yields null for an entity of another type, which becomes -1, so callers need
// not check the type first.
int32_t shrineKind(const Entity& shrine) {
    const auto* known = dynamic_cast<const Shrine*>(&shrine);
    return known ? known->kind : -1;
}

// The steps that the map builders and the level entry call.
void installPopulationSteps() {
    PopulationSteps& steps = populationSteps();
    steps.processSpecialRooms = ProcessSpecialRooms;
    steps.fillSecretRooms = FillSecretRooms;
    steps.addStoneWalls = AddStoneWalls;
    steps.addHarderStoneWalls = AddHarderStoneWalls;
    steps.placeTraps = PlaceTraps;
    steps.placeEnemies = PlaceEnemies;
    // The step and the function behind it have different names, so search for both when tracing
    // this call.
    steps.moveSwarmEnemiesFurtherFromStart = PushFlaggedEnemiesOutward;
    steps.placeCrateOrBarrel = PlaceCrateOrBarrel;
    steps.placeChests = PlaceChests;
    steps.placeLockedChests = PlaceLockedChests;
    steps.placeZoneShrine = placeZoneShrine;
    steps.placeStartEnemies = PlaceStartEnemies;
    steps.placeBossFloorMinibosses = PlaceBossFloorMinibosses;
    steps.createBossBattle = CreateBossBattle;
    steps.createFinalBossBattle = CreateFinalBossBattle;
    steps.createBossEntryRoom = CreateBossEntryRoom;
    steps.addSpecialRoom = AddSpecialRoom;
    steps.newShrine = newShrine;
    steps.randomWallPointOnRoomEdge = RandomWallPointOnRoomEdge;
    steps.openPendingCrates = OpenPendingCrates;
    steps.applyMonkeyPaw = Enemy::ApplyMonkeyPaw;
    steps.shrineKind = shrineKind;
}
}  // namespace

void InstallPopulationHooks() {
    PlacementHooks& hooks = placementHooks();
    hooks.getFreePointInRect = freePointInRect;
    hooks.hasItemAt = hasItemAt;
    hooks.placeShopItemsAt = PlaceShopItemsAt;
    installPopulationSteps();
}

}  // namespace ossar
