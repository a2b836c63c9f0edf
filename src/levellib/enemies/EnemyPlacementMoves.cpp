/*
 * Adjusts a floor's enemies in two independent steps: one fills free cells with skeletons, the
 * other slides flagged enemies outward until something stops them. The push measures the tile map
 * once, before any enemy moves, and uses that length to bound each enemy's walk.
 */
#include "levellib/enemies/EnemyPlacementMoves.h"

#include <algorithm>
#include <cstdlib>

#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/SearchBound.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
int32_t skeletonLevelForDepth(int32_t depth) {
    if (depth <= 1) return 1;
    return depth == 2 ? 2 : 3;
}

// The steps a walk may take: past the tile map's extent nothing can stop it any more.
int64_t walkLimit() {
    int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        minX = any ? std::min<int64_t>(minX, tile->x) : tile->x;
        maxX = any ? std::max<int64_t>(maxX, tile->x) : tile->x;
        minY = any ? std::min<int64_t>(minY, tile->y) : tile->y;
        maxY = any ? std::max<int64_t>(maxY, tile->y) : tile->y;
        any = true;
    });
    // Tiles spanning x -5 to 10 and y 0 to 8 give max(15, 8) + 1 = 16; an empty map gives 1.
    return std::max(maxX - minX, maxY - minY) + 1;
}

bool stopsWalk(int32_t x, int32_t y) { return Level::IsSolidEntityAt(x, y, false) || Trap::GetTrapAt(x, y); }

void pushOutward(Enemy& enemy, int64_t limit) {
    int32_t dx = 0;
    int32_t dy = 0;
    // A tie goes to y, so an enemy at (3, -3) is pushed towards smaller y and one at the origin
    // towards larger y. The 64-bit abs also copes with the lowest 32-bit value.
    if (std::abs(static_cast<int64_t>(enemy.y)) < std::abs(static_cast<int64_t>(enemy.x)))
        dx = enemy.x >= 0 ? 1 : -1;
    else
        dy = enemy.y >= 0 ? 1 : -1;
    SearchBound bound(u"PushFlaggedEnemiesOutward", limit);
    // Tests the next cell, not the current one. Enemies are pushed in list order, so one already
    // moved can stop a later one.
    while (!stopsWalk(enemy.x + dx, enemy.y + dy)) {
        bound.Try();
        enemy.x += dx;
        enemy.y += dy;
    }
}
}  // namespace

void PlaceFortissimoleSkeletons() {
    const int32_t level = skeletonLevelForDepth(runState().currentDepth);
    for (int32_t x = -3; x <= 3; ++x) {
        for (int32_t y = -14; y <= -13; ++y) {
            if (Level::IsSolidEntityAt(x, y, false) || LivingPlayerAt(x, y)) continue;
            Ref<Skeleton> skeleton = ossar::New<Skeleton>()->New(x, y, level);
            skeleton->standsStill = true;
            MakeLight(*skeleton, 0.02f, 0.02f);
        }
    }
}

void PushFlaggedEnemiesOutward() {
    const int64_t limit = walkLimit();
    levelLists().enemies.ForEach([limit](const Ref<Enemy>& enemy) {
        if (enemy->pushOutward) pushOutward(*enemy, limit);
    });
}

}  // namespace ossar
