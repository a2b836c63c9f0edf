/*
 * Replaces a share of the floor's enemies: each pass picks a random one in the id range, finds its
 * table row, creates the replacement on its cell and kills it. A scan for a qualifying enemy
 * precedes each pick, because the pick repeats until it finds one.
 */
#include "levellib/population/EnemyUpgrade.h"

#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/NPC.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
bool upgradable(const Enemy* enemy, TypeIdRange ids) {
    if (!enemy || enemy->crateLike || enemy->miniboss) return false;
    if (dynamic_cast<const NPC*>(enemy) || dynamic_cast<const TrapChest*>(enemy)) return false;
    return enemy->typeId >= ids.lowest && enemy->typeId <= ids.highest;
}

bool anyUpgradable(TypeIdRange ids) {
    return levelLists().enemies.FindFirst([&](const Enemy& enemy) { return upgradable(&enemy, ids); }) !=
           nullptr;
}

Ref<Enemy> pickUpgradable(TypeIdRange ids) {
    SearchBound bound(u"upgrade pick", kUpgradePickLimit);
    while (true) {
        bound.Try();
        Ref<Enemy> enemy = levelLists().enemies.PickRandom();
        if (upgradable(enemy.get(), ids)) return enemy;
    }
}

const UpgradeRow& rowFor(const Enemy& enemy, std::span<const UpgradeRow> table) {
    // The first match wins and a row without a test accepts any enemy, so such a row belongs after
    // the specific ones. The table must not be empty, as its last row is the fallback.
    for (const UpgradeRow& row : table)
        if (!row.matches || row.matches(enemy)) return row;
    return table.back();
}

void replace(Enemy& old, std::span<const UpgradeRow> table) {
    const UpgradeRow& row = rowFor(old, table);
    // The range is the highest index, inclusive: 2 chooses among three makers, while a negative
    // range takes the first without a draw. An empty maker means the old enemy dies with no
    // successor.
    const int32_t r = row.range >= 0 ? RandomIntInRange(0, row.range) : 0;
    if (Replacement make = row.make[static_cast<size_t>(r)]) make(old.x, old.y, old.level);
    old.coinsToDrop = 0;
    old.Die();
}
}  // namespace

void UpgradeEnemies(int32_t divisor, TypeIdRange ids, std::span<const UpgradeRow> table) {
    const LevelLists& lists = levelLists();
    for (int32_t i = 0;; ++i) {
        // Recounted on each pass, so deaths and new enemies move the limit. If the count stays at
        // 10, a divisor of 3 gives three passes.
        const int32_t count = lists.enemies.Count() - lists.crates.Count();
        if (i >= count / divisor) return;
        // Nothing qualifies: the pick would never end.
        if (!anyUpgradable(ids)) return;
        // The temporary reference lasts until the call returns, keeping the old enemy valid after
        // its Die.
        replace(*pickUpgradable(ids), table);
    }
}

// The old enemy's level chooses the kind, ice for 1 and fire for any other; the new enemy is level
// 1 either way.
Ref<Enemy> ElementalByLevel(int32_t x, int32_t y, int32_t level) {
    if (level == 1) return ossar::New<IceElemental>()->New(x, y, 1);
    return ossar::New<FireElemental>()->New(x, y, 1);
}

Ref<Enemy> RandomKind(int32_t x, int32_t y, int32_t) { return MakeRandomEnemy(x, y); }

}  // namespace ossar
