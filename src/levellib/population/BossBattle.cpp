#include "levellib/population/BossBattle.h"

#include <array>

#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/BossArenas.h"
#include "levellib/population/BossEntryRoom.h"
#include "levellib/population/BossFloorTiles.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int32_t kNoBoss = -1;
constexpr int32_t kBossWall = 109;
constexpr int32_t kBossFloor = 14;

// Run flags 0x4, 0x400 and 0x1 fix the boss of the run's last boss floor.
int32_t fixedBoss(const RunState& run) {
    const bool fixed = run.allZonesMode ? run.currentDepth == 5 : IsLastZoneOfRun(run);
    if (!fixed) return kNoBoss;
    if ((run.runFlags & 0x4) != 0) return 8;
    if ((run.runFlags & 0x400) != 0) return 10;
    if ((run.runFlags & 0x1) != 0) return 5;
    return kNoBoss;
}

int32_t drawnBoss(const RunState& run) {
    // Boss 9 is a candidate only in the last zone or in an all-zones run.
    constexpr std::array<int32_t, 5> kCandidates{1, 2, 3, 4, 9};
    const size_t candidates = run.allZonesMode || run.currentZone > 4 ? 5 : 4;
    std::array<int32_t, 5> eligible{};
    int32_t count = 0;
    for (size_t i = 0; i < candidates; ++i)
        if (run.bossesFought.count(kCandidates[i]) == 0)
            eligible[static_cast<size_t>(count++)] = kCandidates[i];
    if (count == 0) return 1;
    return eligible[static_cast<size_t>(RandomIntInRange(0, count - 1))];
}

// Numbers without a builder in this library (8, 10 and any other) build nothing.
void buildArena(int32_t boss) {
    switch (boss) {
        case 1:
            return CreateBossBattle1();
        case 2:
            return CreateBossBattle2();
        case 3:
            return CreateBossBattle3();
        case 4:
            return CreateBossBattle4();
        case 5:
            return CreateBossBattle5();
        case 9:
            return CreateBossBattle9();
        case 10:
            return Level::CreateBossBattleFrankensteinway();
        default:
            return;
    }
}
}  // namespace

int32_t ChooseBoss() {
    RunState& run = runState();
    int32_t boss = fixedBoss(run);
    if (boss == kNoBoss) boss = drawnBoss(run);
    if (run.forcedBoss != -1) {
        boss = run.forcedBoss;
        run.forcedBoss = -1;
    }
    return boss;
}

void SealStartRoom() {
    PlaceStartEnemies();
    levelState().minibossTiles.clear();
    for (int32_t x = -1; x <= 1; ++x) Level::SetSealWallAt(x, -3, kBossWall);
    for (const Point& pillar : {Point{-1, -1}, Point{1, -1}, Point{-1, 1}, Point{1, 1}})
        Level::SetTileAt(pillar.x, pillar.y, kBossFloor, -1);
    const Point torches[] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}};
    AddTorches(torches);
}

void CreateBossBattle() {
    const int32_t boss = ChooseBoss();
    gameStatics().bossNumber = boss;
    runState().bossesFought.insert(boss);
    buildArena(boss);
    if (Level::WantsStartEnemies()) SealStartRoom();
}

}  // namespace ossar
