/*
 * Ranks enemies by priority and then by distance, and draws one at random. Compare measures both
 * distances afresh from the first player's cell on each call; Sort hands its result to a stable
 * sort, where a descending order flips the sign and leaves ties at 0.
 */
#include "levellib/enemies/EnemyList.h"

#include "levellib/enemies/Enemy.h"
#include "levellib/game/GameStatics.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
float distanceToFirstPlayer(const Enemy& enemy) {
    const Ref<MobileEntity> player = firstPlayer();
    // Without a first player, distances are measured from (0, 0).
    const int32_t px = player ? player->x : 0;
    const int32_t py = player ? player->y : 0;
    return GetDistance(enemy.x, enemy.y, px, py);
}
}  // namespace

int32_t EnemyList::Compare(const Enemy& a, const Enemy& b) {
    if (a.priority > b.priority) return -1;
    if (a.priority < b.priority) return 1;
    const float da = distanceToFirstPlayer(a);
    const float db = distanceToFirstPlayer(b);
    if (da < db) return -1;
    if (da > db) return 1;
    return 0;
}

void EnemyList::Sort(bool ascending) {
    const int32_t sign = ascending ? 1 : -1;
    StableSort([sign](const Enemy& a, const Enemy& b) { return Compare(a, b) * sign < 0; });
}

Ref<Enemy> EnemyList::PickRandom() const {
    if (IsEmpty()) return nullptr;
    return At(RandomIntInRange(0, Count() - 1));
}

}  // namespace ossar
