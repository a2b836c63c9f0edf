/*
 * Runs the zone's recipe first, because the later rules act on the enemies it puts in the level
 * list. The cap comes before the lord, so it cannot remove a lord just chosen, and the dance-pad
 * deaths come last but pass over lords.
 */
#include "levellib/population/EnemyPlacement.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/RNG.h"
#include "levellib/population/EnemyCaps.h"
#include "levellib/population/ZoneEnemies.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int32_t kCappingRunFlags = 0x4 | 0x40 | 0x80 | 0x100;
constexpr int32_t kDancePadDeaths = 8;
constexpr int32_t kDancePadTries = 499;

void runZoneRecipe(int32_t zone) {
    switch (zone) {
        case 5:
            PlaceEnemiesZone5();
            break;
        case 4:
            PlaceEnemiesZone4();
            break;
        case 3:
            PlaceEnemiesZone3();
            break;
        case 2:
            PlaceEnemiesZone2();
            break;
        default:
            PlaceEnemiesZone1();
            break;
    }
}

// The lord number is drawn once per run; every floor up to 3 whose floor x depth meets it gets
// a lord.
void placeRunLord() {
    RunState& run = runState();
    // -1 marks a number not drawn yet. A drawn 6 is met on floor 3 of depth 2, floor 2 of depth 3
    // and floor 1 of depth 6.
    if (run.lordFloor == -1) run.lordFloor = RandomIntInRange(0, 11);
    if (run.currentLevel <= 3 && run.currentLevel * run.currentDepth == run.lordFloor) MakeRandomEnemyLord();
}

bool spared(const Enemy& enemy) {
    return enemy.isNPC || enemy.uncounted || enemy.notOrdinary || enemy.level > 1 || enemy.miniboss ||
           enemy.deleted || enemy.isLord;
}
}  // namespace

// In all-zones mode, zone 3, floor 2 with one extra step gives 5 + 2 + 17 + 2 = 26.
int32_t FloorEnemyCap() {
    const RunState& run = runState();
    const int32_t zone = run.currentZone;
    int32_t base = zone == 1 || zone == 4 ? 24 : zone == 3 ? 17 : 20;
    if (run.allZonesMode) base += zone == 3 ? 2 : 3;
    const int32_t steps = GetHardModeExtraEnemies(run) + (run.minibossVariantB ? 1 : 0);
    return steps * 5 + run.currentLevel + base;
}

void KillDancePadEnemies() {
    const EnemyList& enemies = levelLists().enemies;
    int32_t deaths = 0;
    for (int32_t tries = 0; tries < kDancePadTries && deaths < kDancePadDeaths; ++tries) {
        // Tested on every try, since an empty list would give the draw below an upper bound of -1.
        if (enemies.IsEmpty()) return;
        // The replay draw leaves the saved seed set: the next plain draw repeats this number.
        const int32_t r = RandomIntInRangeReplay(0, enemies.Count() - 1, -1);
        const Ref<Enemy> enemy = enemies.At(r);
        // A spared enemy costs a try but no death, so a floor with few plain enemies can end with
        // fewer than eight deaths.
        if (spared(*enemy)) continue;
        enemy->leavesTileEffect = false;
        enemy->coinsToDrop = 0;
        enemy->Die();
        ++deaths;
    }
}

void PlaceEnemies() {
    const RunState& run = runState();
    runZoneRecipe(run.currentZone);
    if ((run.runFlags & kCappingRunFlags) != 0) CapEnemyCount(FloorEnemyCap());
    placeRunLord();
    if (run.minibossVariantA || run.dancePadMode) KillDancePadEnemies();
}

}  // namespace ossar
