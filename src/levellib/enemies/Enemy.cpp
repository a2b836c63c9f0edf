/*
 * Puts new enemies on the shared level list, takes them off again, and holds the lord conversion
 * and the liquid test. New must run before a kind fills in its own values, and Enemy::Die ends in
 * Delete, which leaves the list before the entity itself dies. MakeLord does not consult
 * CanBeLord, so callers have to ask first: a second conversion would double the health and damage
 * again.
 */
#include "levellib/enemies/Enemy.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// Doubles in unsigned arithmetic, so a large value wraps instead of overflowing a signed integer.
int32_t doubled(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) * 2u); }
}  // namespace

Ref<Enemy> Enemy::New() {
    Entity::New();
    blocks = true;
    Ref<Enemy> me = self<Enemy>();
    levelLists().enemies.Add(me);
    collides = true;
    enemyMark = true;
    return me;
}

void Enemy::Delete() {
    if (deleted) return;
    levelLists().enemies.RemoveAll(this);
    if (!deleted) DieAsEntity();
}

bool Enemy::CanBeLord() {
    if (miniboss || isLord) return false;
    return beatsPerMove > 1;
}

void Enemy::MakeLord() {
    extraHealth = doubled(extraHealth);
    health = doubled(health);
    isLord = true;
    massive = true;
    damagePerHit = doubled(damagePerHit);
    lordDropsGigantism = RandomIntInRange(0, 2) == 0;
}

bool Enemy::IsInLiquid() const {
    Tile* tile = Level::GetTileAt(x, y);
    if (!tile) return false;
    const int32_t type = tile->type;
    if (type != 4 && type != 5 && type != 8) return false;
    return !floating && !massive && !ignoreLiquids && !liquidExempt;
}

}  // namespace ossar
