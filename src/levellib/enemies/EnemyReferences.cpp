/*
 * Keeps one shared set of enemy links, built on first use and overwritten in place on reset, so
 * the accessor's result stays valid.
 */
#include "levellib/enemies/EnemyReferences.h"

#include "levellib/enemies/Enemy.h"

namespace ossar {

EnemyReferences& enemyReferences() {
    static EnemyReferences references;
    return references;
}

void ResetEnemyReferences() { enemyReferences() = EnemyReferences(); }

void ForgetIfReferenced(Link<Enemy>& reference, const Enemy* enemy) {
    if (reference.get().get() == enemy) reference.reset();
}

}  // namespace ossar
