#include "levellib/enemies/LevelPasses.h"

#include <cmath>
#include <vector>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/ThreadStorage.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

void Enemy::ClearAllCoinsToDrop() {
    levelLists().enemies.ForEach([](const Ref<Enemy>& enemy) { enemy->coinsToDrop = 0; });
}

void Enemy::ApplyMonkeyPaw() {
    levelLists().enemies.ForEach([](const Ref<Enemy>& enemy) {
        if (enemy->isMonkeyLike && HoldsMonkeyPaw()) enemy->pawMark = true;
    });
}

int32_t Enemy::CountFlaggedEnemies() {
    int32_t count = 0;
    levelLists().enemies.ForEach([&count](const Ref<Enemy>& enemy) {
        if (enemy->exitMiniboss) ++count;
    });
    return count;
}

void Enemy::SetAllEnemiesMode5() {
    for (const Ref<Enemy>& enemy : levelLists().enemies.ToArray()) enemy->activationDistance = 5;
}

void Enemy::FlagAllEnemies() {
    levelLists().enemies.ForEach([](const Ref<Enemy>& enemy) { enemy->coinsFlagged = true; });
}

void Enemy::KillAllEnemies() {
    LevelLists& lists = levelLists();
    lists.killingAll = true;
    lists.enemies.ForEach([](const Ref<Enemy>& enemy) { enemy->Die(); });
    lists.killingAll = false;
}

Ref<Enemy> Enemy::GetRandomEnemy() { return levelLists().enemies.PickRandom(); }

Ref<Enemy> Enemy::GetEnemyAtEx(int32_t px, int32_t py, bool includeOutOfPlay) {
    return levelLists().enemies.FindFirst(
        [&](const Enemy& enemy) { return (includeOutOfPlay || !enemy.outOfPlay) && enemy.Covers(px, py); });
}

// Collects the marked entities first, then kills them in list order, so an entity that stays on
// the list after its death cannot make the pass loop.
void DieAllFlaggedEntities() {
    std::vector<Ref<Entity>> marked;
    levelLists().entities.ForEach([&marked](const Ref<Entity>& entity) {
        if (entity->markedToDie) marked.push_back(entity);
    });
    for (const Ref<Entity>& entity : marked) entity->Die();
}

namespace {
// The object as the tile of its cell in the tile map, or null when it is not that tile.
Tile* asMappedTile(const RenderableObject& object) {
    Tile* tile = Level::GetTileAt(object.x, object.y);
    return tile == &object ? tile : nullptr;
}

// Every step of Tile::Die() but leaving the render list: the tile stays there, marked, until the
// teardown pass has ended. No answer that a death asks of the render list depends on a dead tile
// being off it, and one sweep costs less than an index erase per tile. False when the tile was
// dead before.
bool dieStayingOnRenderList(Tile& tile) {
    if (!tile.DieStayingListed()) return false;
    if (tile.isLightSource) levelLists().lights.RemoveAll(&tile);
    tile.deleted = true;
    tile.leavingLists = true;
    return true;
}
}  // namespace

void DieAllNonPersistentEntities() {
    LevelLists& lists = levelLists();
    lists.deleting = true;
    // Held until the sweep: a tile replaced in its cell during the pass lives on this list alone.
    // The list's storage is kept from floor to floor (a pass started by a death takes its own).
    auto& kept = ThreadStorage::Kept<std::vector<Ref<RenderableObject>>, struct LeavingObjects>();
    std::vector<Ref<RenderableObject>> leaving = std::move(kept);
    lists.render.ForEach([&leaving](const Ref<RenderableObject>& object) {
        if (object->persistent || object->isPlayer) return;
        if (Tile* tile = asMappedTile(*object)) {
            if (dieStayingOnRenderList(*tile)) leaving.push_back(object);
            return;
        }
        object->Die();
    });
    if (!leaving.empty()) {
        lists.render.RemoveIf([](const RenderableObject& object) { return object.leavingLists; });
        // One pass over the tiles: each is released as soon as its flag is cleared.
        for (Ref<RenderableObject>& object : leaving) {
            object->leavingLists = false;
            object.reset();
        }
        leaving.clear();
    }
    kept = std::move(leaving);
    lists.dead.Clear();
    lists.deleting = false;
}

void UpdateAllEntities() {
    for (const Ref<MobileEntity>& player : gameStatics().players)
        if (player) player->Update();
    LevelLists& lists = levelLists();
    lists.render.ForEach([](const Ref<RenderableObject>& object) {
        if (!object->isPlayer) object->Update();
    });
    lists.render.ForEach([](const Ref<RenderableObject>& object) {
        object->lastX = object->x;
        object->lastY = object->y;
    });
}

namespace {
float distance(int32_t x, int32_t y, const Entity& entity) { return GetDistance(x, y, entity.x, entity.y); }
}  // namespace

float DistanceToClosestPlayer(int32_t x, int32_t y, bool includeFollowers) {
    float closest = 99999.0f;
    for (const Ref<MobileEntity>& player : gameStatics().players)
        if (player && !player->markedToDie) closest = std::min(closest, distance(x, y, *player));
    if (includeFollowers)
        levelLists().followers.ForEach(
            [&](const Ref<Entity>& follower) { closest = std::min(closest, distance(x, y, *follower)); });
    return closest;
}

const Point* FindExitDestination(int32_t x, int32_t y) {
    const Point* found = nullptr;
    levelState().exitMap.ForEachUntil([&](const Point& position, const Point& destination) {
        if (position.x != x || position.y != y) return false;
        found = &destination;
        return true;
    });
    return found;
}

Ref<Point> GetExitDestination(int32_t x, int32_t y) {
    const Point* found = FindExitDestination(x, y);
    return found ? NewPoint(found->x, found->y) : NewPoint(-4, -4);
}

bool IsSpecialExitAt(int32_t x, int32_t y) {
    const Point* destination = FindExitDestination(x, y);
    return destination && (destination->x == -5 || destination->x == -6);
}

bool IsNextToDoor(int32_t x, int32_t y) {
    for (int32_t direction = 0; direction < 4; ++direction) {
        const Ref<Point> step = DirectionToPoint(direction);
        const Tile* tile = Level::GetTileAt(x + step->x, y + step->y);
        if (tile && tile->IsDoor()) return true;
    }
    return false;
}

Ref<Point> RandomOrthogonalDirection() {
    const bool horizontal = RandomIntInRange(0, 1) == 1;
    const int32_t step = RandomIntInRange(0, 1) == 1 ? 1 : -1;
    return horizontal ? NewPoint(step, 0) : NewPoint(0, step);
}

Ref<Entity> FindPositionedObjectAt(int32_t x, int32_t y) {
    return levelLists().followers.FindFirst([x, y](const Entity& e) { return e.x == x && e.y == y; });
}

}  // namespace ossar
