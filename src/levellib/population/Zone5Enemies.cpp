// Zone 5's enemy recipe: one room recipe for every floor, run twice more on the main room,
// a wraith in a random room, and weighted extra enemies.
#include <vector>

#include "levellib/enemies/Devil.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/game/GameData.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/RecipeSteps.h"
#include "levellib/population/WeightedEnemies.h"
#include "levellib/population/ZoneEnemies.h"

namespace ossar {

namespace {
constexpr int32_t kWireTile = 20;
constexpr int32_t kMostExtraEnemies = 500;

constexpr UpgradeRow kUpgradeTable[] = {{nullptr, -1, {RandomKind}}};

Ref<Point> freeCell(const RoomBase& room) { return GetFreePointInRoom(room, false, true, false); }

// Searches a cell, then runs the maker there (which makes the kind and level draws); false
// when there is no cell.
bool placeAt(const RoomBase& room, Maker make) {
    const Ref<Point> cell = freeCell(room);
    if (!cell) return false;
    make(cell->x, cell->y);
    return true;
}

Ref<Enemy> skullOrElectricMage(int32_t x, int32_t y) {
    if (RandomIntInRange(0, 1) != 0) return DrawnUpToFloor<Skull, 3>(x, y);
    return DrawnUpToFloor<ElectricMage, 3>(x, y);
}

Ref<Enemy> orcWaterBallOrGorgon(int32_t x, int32_t y) {
    if (RandomIntInRange(0, 1) == 0) return DrawnUpToFloor<Orc, 3>(x, y);
    if (RandomIntInRange(0, 1) == 0) return Fixed<WaterBall, 1>(x, y);
    if (RandomIntInRange(0, 3) == 0) return Fixed<Gorgon, 2>(x, y);
    return Fixed<Gorgon, 1>(x, y);
}

Ref<Enemy> devilOrEvilEye(int32_t x, int32_t y) {
    if (RandomIntInRange(0, 1) == 0) return DrawnUpToFloor<Devil, 2>(x, y);
    return DrawnUpToFloor<EvilEye, 2>(x, y);
}

void placeElectricZombie(const RoomBase& room) {
    if (const Ref<Point> cell = Level::GetRandomRoomPointOfTileType(room, kWireTile, true))
        ossar::New<ZombieElectric>()->New(cell->x, cell->y, 1);
}

// False when a cell search failed, which ends the room.
bool placeExtraEnemies(const RoomBase& room) {
    const RunState& run = runState();
    int32_t n = GetExtraEnemiesPerRoom(run) + ((run.runFlags & 0x4) != 0 ? 1 : 0);
    for (int32_t placed = 0; n > 0 && placed < kMostExtraEnemies; ++placed) {
        const Ref<Point> cell = freeCell(room);
        if (!cell) return false;
        --n;
        PlaceWeightedEnemiesAtPoint(cell->x, cell->y);
    }
    return true;
}

// A wraith in a random room unless a poltergeist or curse wraith haunts the floor; false
// when that room has no free cell, which ends the recipe.
bool placeWraith(const std::vector<Ref<RoomBase>>& rooms) {
    const EnemyReferences& references = enemyReferences();
    if (references.poltergeist || references.floorCurseWraith || rooms.empty()) return true;
    const int32_t r = RandomIntInRange(0, static_cast<int32_t>(rooms.size()) - 1);
    const Ref<Point> cell = freeCell(*rooms[static_cast<size_t>(r)]);
    if (!cell) return false;
    ossar::New<Wraith>()->New(cell->x, cell->y, 2);
    return true;
}
}  // namespace

void PlaceZone5RoomEnemies(const RoomBase& room, bool isExit) {
    if (isExit) PlaceExitRoomMinibossesAndGhost(room);
    PlaceMinibosses(room, isExit);
    placeElectricZombie(room);
    if (!placeExtraEnemies(room)) return;
    if (!placeAt(room, skullOrElectricMage) || !placeAt(room, orcWaterBallOrGorgon) ||
        !placeAt(room, devilOrEvilEye))
        return;
    if (isExit && placeAt(room, UpToFloor<ElectricMage, 3>) && placeAt(room, UpToFloor<Skull, 3>))
        placeAt(room, UpToFloor<EvilEye, 2>);
}

void PlaceEnemiesZone5() {
    std::vector<Ref<RoomBase>> walked;
    WalkRooms(true, [&](const RoomData& data) {
        Ref<RoomBase> room = ossar::New<RectRoom>(RoomOver(data));
        PlaceZone5RoomEnemies(*room, data.exitRoom);
        walked.push_back(std::move(room));
    });
    if (Ref<RoomBase> main = levelState().hallwayRoom) {
        PlaceZone5RoomEnemies(*main, false);
        PlaceZone5RoomEnemies(*main, false);
        walked.push_back(std::move(main));
    }
    if (!placeWraith(walked)) return;
    if ((runState().runFlags & 0x2000) != 0) UpgradeEnemies(2, {700, INT32_MAX}, kUpgradeTable);
}

}  // namespace ossar
