// The per-beat movement driver: passes over the sorted enemy list until no enemy succeeds.
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
bool mayMove(const Enemy& enemy) {
    if (enemy.deleted || enemy.succeededThisBeat || enemy.dormant) return false;
    if (levelState().bossFightHold && !enemy.actsDuringHold) return false;
    if (enemy.awake || enemy.alwaysActive) return true;
    return DistanceToClosestPlayer(enemy.x, enemy.y, false) <= static_cast<float>(enemy.activationDistance);
}

// One pass; true when some enemy succeeded.
bool movePass(EnemyList& enemies) {
    bool progress = false;
    enemies.ForEach([&progress](const Ref<Enemy>& enemy) {
        if (!mayMove(*enemy) || enemy->IsHeld(false)) return;
        // Marks only enemies that reach Move, so held or inactive ones don't get MoveFail.
        enemy->triedThisBeat = true;
        const int32_t result = enemy->Move();
        // 0 and 4 leave the enemy open to another try in the next pass.
        if (result < 1 || result > 3) return;
        enemy->succeededThisBeat = true;
        enemy->MoveSucceed(result == 2, result == 3);
        progress = true;
    });
    return progress;
}
}  // namespace

void Enemy::MoveEnemies() {
    GameStatics& statics = gameStatics();
    // Counts down ahead of the early return, so fear also wears off on beats when no enemy moves.
    statics.fearCounter = static_cast<int32_t>(static_cast<uint32_t>(statics.fearCounter) - 1u);
    const Ref<MobileEntity> current = firstPlayer();
    if (AllPlayersHaveActed() || !current || current->deleted || runState().levelModeFlag) return;
    EnemyList& enemies = levelLists().enemies;
    enemies.ForEach([](const Ref<Enemy>& enemy) {
        enemy->succeededThisBeat = false;
        enemy->triedThisBeat = false;
        enemy->movedThisBeat = false;
        if (enemy->stunCounter < 0) enemy->stunCounter = 0;
    });
    enemies.Sort(true);
    // If A is blocked by B, the first pass refuses A and moves B, and the second can move A. A
    // pass that reports progress has marked an enemy that mayMove then refuses, so the loop ends
    // once no one is left to succeed.
    while (movePass(enemies)) {
    }
    enemies.ForEach([](const Ref<Enemy>& enemy) {
        // Runs after the last pass, because an early failure may still turn into a success.
        if (enemy->triedThisBeat && !enemy->succeededThisBeat && !enemy->deleted) enemy->MoveFail();
    });
}

}  // namespace ossar
