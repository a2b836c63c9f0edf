/*
 * Answers whether a cell is taken by joining two tests: a walk over the level's entities for a
 * colliding footprint, and a lookup of the one tile there. The public queries differ in which of
 * these they ask and what they leave out. Nothing is cached, so each answer reflects the lists at
 * that moment.
 */
#include "levellib/enemies/Occupancy.h"

#include "levellib/enemies/Entity.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
bool collidingEntityAt(int32_t x, int32_t y, bool skipMarked, const Entity* except = nullptr) {
    return levelLists().entities.FindFirst([&](const Entity& e) {
        return &e != except && e.collides && !e.deleted && e.Covers(x, y) && !(skipMarked && e.markedToDie);
    }) != nullptr;
}

// A cell without a tile counts as free here, which is why IsCellBlocked tests for a missing tile
// itself.
bool collidingTileAt(int32_t x, int32_t y, bool skipBorder) {
    const Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->collides && !(skipBorder && tile->type == kTileBorder);
}
}  // namespace

bool IsEntitySolidAt(int32_t x, int32_t y, const Entity* except) {
    return collidingEntityAt(x, y, false, except);
}

bool IsCellSolid(int32_t x, int32_t y, bool skipBorder) {
    return collidingTileAt(x, y, skipBorder) || collidingEntityAt(x, y, false);
}

bool IsCellBlocked(int32_t x, int32_t y, bool skipMarked, bool skipBorder, bool missingTileBlocks,
                   bool shopAndBossWallsBlock) {
    const Tile* tile = Level::GetTileAt(x, y);
    if (missingTileBlocks && !tile) return true;
    // These walls block even when their collides flag is off.
    if (shopAndBossWallsBlock && tile &&
        (tile->type == kTileShopWall || tile->type == kTileShopWallHard || tile->type == kTileBossWall))
        return true;
    return collidingTileAt(x, y, skipBorder) || collidingEntityAt(x, y, skipMarked);
}

}  // namespace ossar
