/*
 * Builds a zone 2 floor from the room chain through walls and secret rooms to the population, then
 * adds its own mushrooms, fake walls and tar monster. Only a failed chain or failed secret rooms
 * return false; running out of budget in the NPC or shop step just moves on. The chain hands r3 to
 * the NPC step and r1, the start room, to the mushrooms. The other steps meet through levelState
 * and the tile map.
 */
#include "levellib/map/ZoneTwoBuilder.h"

#include <vector>

#include "levellib/enemies/DiamondDealer.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/Weaponmaster.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/BuilderTail.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RNG.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomChain.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/map/WallShaping.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr const char16_t* kPrefix = u"CREATEMAP ZONE2: ";

void note(const String& text) { (void)text; }

// Null means no NPC on this floor. deployNpc relies on floors 2 and 3 being the only named ones.
const char16_t* floorNpcName(int32_t floor) {
    if (floor == 2) return u"weaponmaster";
    if (floor == 3) return u"diamonddealer";
    return nullptr;
}

// Unlike zone 1, only a plain floor cell takes the NPC.
bool npcPointAccepted(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    if (!tile || tile->type != kTileFloor || Level::IsNextToDoor(x, y)) return false;
    // The cell below must exist and must not be an ordinary wall, so the point never lies right
    // above one.
    const Tile* below = Level::GetTileAt(x, y + 1);
    return below && !below->IsOrdinaryWall(false, false, false);
}

// The NPC is made even when no point was found: its placement ignores the point.
void deployNpc(PlacementBudget& budget, const RoomData& r3) {
    note(String(kPrefix) + u"Deploying NPCs if necessary");
    const RunState& run = runState();
    const char16_t* name = floorNpcName(run.currentLevel);
    const bool wanted = name && !GameData::GetNpcFlag(name);
    budget.Take();
    if (!wanted || run.allZonesMode || run.dancePadMode || run.forceLevelReset) return;
    // The point found is not passed on, but the search still matters: it uses up random draws and
    // takes units that placeShop would otherwise have for its attempts.
    while (!budget.Empty()) {
        const int32_t x = r3.x + RandomIntInRangeReplay(0, r3.w - 1, -1);
        const int32_t y = r3.y + RandomIntInRangeReplay(0, r3.h - 1, -1);
        if (npcPointAccepted(x, y)) break;
        budget.Take();
    }
    budget.Take();
    // Only floors 2 and 3 get this far, so the other branch means floor 3.
    const Ref<Enemy> npc = run.currentLevel == 2 ? Ref<Enemy>(New<Weaponmaster>()->New(0, 0, 1, true))
                                                 : Ref<Enemy>(New<DiamondDealer>()->New(0, 0, 1, true));
    note(u"CREATEMAP: NPC placed at " + fromInt(npc->x) + u", " + fromInt(npc->y));
}

// A spent budget leaves the floor without a shop.
void placeShop(PlacementBudget& budget) {
    note(String(kPrefix) + u"Placing shop");
    while (!budget.Empty()) {
        if (PlaceRoomZone2(3, nullptr)) return;
        budget.Take();
    }
}

bool fillSecretRooms() {
    int32_t& chests = levelState().chestsRemaining;
    const RunState& run = runState();
    chests = 1;
    if (!run.allZonesMode) {
        chests = 2;
        // The draw has 101 possible values and 20 of them, 0 to 19, give the third chest.
        if (RandomIntInRange(0, 100) <= 19) chests = 3;
    }
    note(String(kPrefix) + u"Placing secret rooms");
    CreateSecretRooms(4);
    note(String(kPrefix) + u"Filling secret rooms");
    if (!populationSteps().fillSecretRooms()) return false;
    // Unlike zone 3, every floor outside the all-zones mode goes on with at least one chest, even
    // if the secret rooms used them all.
    if (!run.allZonesMode && chests < 1) chests = 1;
    return true;
}

void placeMushroom(int32_t x, int32_t y, bool neverExplodes) {
    New<MushroomLight>()->New(x, y, 1, neverExplodes, false);
}

}  // namespace

void PlaceGlowingMushrooms(const RoomData& r1) {
    note(String(kPrefix) + u"Placing glowing mushrooms");
    // A copy of the list, so the loop below does not depend on the level's own list staying
    // unchanged while mushrooms are made.
    const std::vector<Ref<RoomData>> rooms = levelState().rooms;
    // With r1 at x 10 and w 6, left is 12 and right is 14.
    const int32_t left = r1.x + 2, top = r1.y + 2, right = r1.x + r1.w - 2, bottom = r1.y + r1.h - 2;
    // Draw 0 takes top left and bottom right, draw 1 the other diagonal. These two are made
    // without a door check and with neverExplodes set, unlike the shop ones.
    if (RandomIntInRange(0, 1) == 0) {
        placeMushroom(left, top, true);
        placeMushroom(right, bottom, true);
    } else {
        placeMushroom(right, top, true);
        placeMushroom(left, bottom, true);
    }
    for (const Ref<RoomData>& room : rooms) {
        // Kind 3 is a shop, the same number placeShop passes to PlaceRoomZone2.
        if (room->kind != 3) continue;
        const Point corners[] = {{room->x + 1, room->y + 1},
                                 {room->x + room->w - 1, room->y + 1},
                                 {room->x + room->w - 1, room->y + room->h - 1},
                                 {room->x + 1, room->y + room->h - 1}};
        for (const Point& corner : corners)
            if (!Level::IsNextToDoor(corner.x, corner.y)) placeMushroom(corner.x, corner.y, false);
    }
}

namespace {
TorchRange torchRange(int32_t floor) {
    if (floor <= 1) return {1, 3};
    if (floor == 2) return {1, 2};
    return {0, 1};
}

}  // namespace

// A wall that already holds an enemy (a wall spider) fails the try like any other unfit wall, so
// the floor's other draws stay where they are.
void AddFakeWalls() {
    note(String(kPrefix) + u"Adding fake walls (if any)");
    int32_t k = RandomIntInRange(0, 3);
    // Every unfit wall uses up a try, so fewer than k fake walls may result. A k of 0 draws no
    // wall at all.
    for (int32_t tries = 0; k > 0 && tries < 49; ++tries) {
        const Ref<Point> p = Level::GetRandomUncrackedDirtWall();
        // Both coordinates must be 3 or less for a refusal: (3, 3) is refused, (4, 0) is allowed.
        if (!p || !Level::GetTileAt(p->x, p->y) || (p->x <= 3 && p->y <= 3)) continue;
        if (Enemy::GetEnemyAtEx(p->x, p->y, true)) continue;
        // The real wall has to give way to floor first, since the fake wall is an entity standing
        // on that cell.
        Level::SetTileAt(p->x, p->y, kTileFloor, -1);
        New<FakeWall>()->New(p->x, p->y, 1);
        note(String(kPrefix) + u"Added fake wall at " + fromInt(p->x) + u", " + fromInt(p->y));
        --k;
    }
}

namespace {
bool mapHoldsTar() {
    bool found = false;
    // ForEach visits the whole map; once tar is found, the remaining tiles are no longer compared.
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) { found = found || tile->type == kTileTar; });
    return found;
}
}  // namespace

void AddTarMonster() {
    note(String(kPrefix) + u"Adding tar monsters (if any)");
    // The level flag alone is not enough: the map itself must still hold a tar tile before a
    // random one is asked for.
    if (!levelState().levelHasTar || !mapHoldsTar()) return;
    const Ref<Point> p = GetRandomTileOfType(kTileTar);
    if (!p || !Level::GetTileAt(p->x, p->y) || Level::IsSolidEntityAt(p->x, p->y, false)) return;
    // Drawn only after a fit tile is found, so a failed check above leaves this draw unused. Only
    // a 0 makes the monster.
    if (RandomIntInRange(0, 1) != 0) return;
    New<TarMonster>()->New(p->x, p->y, 1);
    note(String(kPrefix) + u"Added tar monster at " + fromInt(p->x) + u", " + fromInt(p->y));
}

bool CreateMapZone2() {
    InitNewMap();
    PlacementBudget budget;
    RoomChain chain;
    if (!BuildRoomChain(budget, chain, PlaceRoomDataZone2, kPrefix)) return false;
    deployNpc(budget, *chain.r3);
    placeShop(budget);
    note(String(kPrefix) + u"Removing some wall tiles");
    // Walls are removed before the fill, so floor opened here is walled in with the rest.
    RemoveSomeWallsAwayFromCorridors(0.025f, false, 1);
    note(String(kPrefix) + u"Filling out walls surrounding all floor");
    FillWallsAroundFloor(true);
    PadWallsAndBorder();
    if (!fillSecretRooms()) return false;
    const PopulationSteps& steps = populationSteps();
    steps.addStoneWalls();
    steps.placeTraps();
    steps.placeEnemies();
    // Runs before the mushrooms, fake walls and tar monster are made, so it does not reach them.
    Enemy::SetAllEnemiesMode5();
    ReplaceOneBounceTrap(kPrefix, u"/");
    PlaceGlowingMushrooms(*chain.r1);
    PlaceRoomTorchesInRange(kPrefix, torchRange(runState().currentLevel), false);
    PlaceContainers();
    AddFakeWalls();
    AddTarMonster();
    FinishFloor({});
    return true;
}

}  // namespace ossar
