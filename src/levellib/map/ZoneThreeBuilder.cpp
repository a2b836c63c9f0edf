/*
 * Builds a zone 3 floor: first the two split components, then the room chain, whose exit must lie
 * out of the start's view. A failed chain, a visible exit or failed secret rooms end the attempt
 * with false, while a missing shop does not. Walls are opened and pillars added before the wall
 * fill, so the fill works on the final floor shape; the population follows.
 */
#include "levellib/map/ZoneThreeBuilder.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/game/RunState.h"
#include "levellib/map/BuilderTail.h"
#include "levellib/map/Level.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomChain.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/map/WallShaping.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr const char16_t* kPrefix = u"CREATEMAP ZONE3: ";

void note(const String& text) { (void)text; }

// 2 v / 2^24 - 1 for a 24-bit draw v: exact in single precision.
float splitComponent(uint32_t draw) {
    // Draw 0 gives -1, 8388608 gives 0 and the largest, 16777215, lands just below 1.
    return static_cast<float>(2.0 * static_cast<double>(draw) / 16777216.0 - 1.0);
}

bool exitNearStart() {
    const Ref<Point> exit = Level::GetNextLevelExit();
    // A floor without an exit point counts as not near, so it does not end the attempt here.
    return exit && IsExitInStartView(exit->x, exit->y);
}

// Outside the all-zones mode a low draw sets two chests; otherwise the floor keeps the count the
// chest steps left.
bool fillSecretRooms() {
    int32_t& chests = levelState().chestsRemaining;
    const RunState& run = runState();
    if (run.allZonesMode) {
        // No draw is made in this mode. In the other branch 10 of the 101 possible values, 0 to 9,
        // set two chests.
        chests = 1;
    } else if (RandomIntInRange(0, 100) <= 9) {
        chests = 2;
    }
    note(String(kPrefix) + u"Placing secret rooms");
    CreateSecretRooms(4);
    note(String(kPrefix) + u"Filling secret rooms");
    if (!populationSteps().fillSecretRooms()) return false;
    // Only floors 1 and 2 are raised to at least one chest; later floors may go on with none.
    if (!run.allZonesMode && run.currentLevel <= 2 && chests < 1) chests = 1;
    return true;
}

TorchRange torchRange(int32_t floor) {
    if (floor <= 1) return {3, 4};
    if (floor == 2) return {2, 3};
    if (floor == 3) return {1, 2};
    if (floor == 4) return {1, 1};
    return {0, 1};
}

void populate() {
    const PopulationSteps& steps = populationSteps();
    steps.addStoneWalls();
    steps.addHarderStoneWalls();
    steps.placeTraps();
    steps.placeEnemies();
    note(String(kPrefix) + u"Move swarm enemies further from start location");
    // Has to follow placeEnemies, which puts the enemies on the map.
    steps.moveSwarmEnemiesFurtherFromStart();
    note(String(kPrefix) + u"Finished moving swarm enemies further from start location");
    Enemy::SetAllEnemiesMode5();
}
}  // namespace

void PlaceZoneThreeShop(PlacementBudget& budget) {
    note(String(kPrefix) + u"Placing shop");
    // This unit goes before the first attempt: with 3 units left, at most 2 attempts follow.
    budget.Take();
    while (!budget.Empty()) {
        if (PlaceRoomZone3(3, nullptr)) return;
        budget.Take();
    }
}

// The view spans 20 by 12 cells and reaches one cell further on the negative sides: (-10, -6) is
// inside, (10, 0) is not.
bool IsExitInStartView(int32_t x, int32_t y) { return x >= -10 && x <= 9 && y >= -6 && y <= 5; }

void DrawHotSideSplit() {
    LevelState& state = levelState();
    // Two separate statements fix which draw goes to which component; swapping them changes the
    // split for the same seed.
    state.hotSideP = splitComponent(consumingStep());
    state.hotSideQ = splitComponent(consumingStep());
}

bool CreateMapZone3() {
    InitNewMap();
    DrawHotSideSplit();
    PlacementBudget budget;
    RoomChain chain;
    // The exit is looked up only once the chain is built, and before any work is spent on the rest
    // of the floor.
    if (!BuildRoomChain(budget, chain, PlaceRoomDataZone3, kPrefix) || exitNearStart()) return false;
    PlaceZoneThreeShop(budget);
    note(String(kPrefix) + u"Removing some wall tiles");
    RemoveSomeWallsAwayFromCorridors(0.45f, true, 3);
    Level::FloorAllType101Walls();
    AddSomePillarsInOpenSpace();
    note(String(kPrefix) + u"Filling out walls surrounding all floor");
    FillWallsAroundFloor(true);
    PadWallsAndBorder();
    if (!fillSecretRooms()) return false;
    populate();
    ReplaceOneBounceTrap(kPrefix, u"/");
    PlaceRoomTorchesInRange(kPrefix, torchRange(runState().currentLevel), true);
    PlaceContainers();
    FinishFloor({});
    return true;
}

}  // namespace ossar
