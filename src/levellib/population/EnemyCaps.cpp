/*
 * Applies floor-wide rules by picking random enemies from the level list and skipping those that
 * do not qualify. A pick can hit the same unsuitable enemy again, so the try limits are what end
 * the loops when few or none qualify.
 */
#include "levellib/population/EnemyCaps.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"

namespace ossar {

namespace {
constexpr int32_t kCapTries = 4999;
constexpr int32_t kLordTries = 501;
}  // namespace

bool IsOrdinaryEnemy(const Enemy& enemy) {
    return !enemy.secretRoomEnemy && !enemy.deleted && !enemy.crateLike && !enemy.miniboss &&
           !enemy.notOrdinary && !enemy.isNPC && !enemy.uncounted;
}

void CapEnemyCount(int32_t cap) {
    int32_t count = 0;
    levelLists().enemies.ForEach([&](const Ref<Enemy>& enemy) { count += IsOrdinaryEnemy(*enemy) ? 1 : 0; });
    // The count is taken once and then lowered by hand: 30 ordinary enemies and a cap of 24 mean
    // six deaths, and picks of other enemies only use up tries.
    if (cap >= count) return;
    for (int32_t tries = 0; tries < kCapTries; ++tries) {
        const Ref<Enemy> enemy = levelLists().enemies.PickRandom();
        if (!enemy) return;
        if (IsOrdinaryEnemy(*enemy)) {
            enemy->leavesTileEffect = false;
            enemy->coinsToDrop = 0;
            enemy->Die();
            --count;
        }
        if (count <= cap) return;
    }
}

void MakeRandomEnemyLord() {
    for (int32_t tries = 0; tries < kLordTries; ++tries) {
        const Ref<Enemy> enemy = levelLists().enemies.PickRandom();
        if (!enemy) return;
        if (enemy->CanBeLord()) {
            enemy->MakeLord();
            enemy->AdjustLordImage();
            return;
        }
    }
}

}  // namespace ossar
