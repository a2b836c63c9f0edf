// Which cells colliding objects hold, for the per-beat movement: entities and tiles with their
// collides flag, by their footprints. Players never collide.
#pragma once

#include <cstdint>

namespace ossar {

class Entity;

// A colliding entity or tile covers the cell; the border (102) does not count when asked.
bool IsCellSolid(int32_t x, int32_t y, bool skipBorder);
// A colliding entity other than `except` covers the cell.
bool IsEntitySolidAt(int32_t x, int32_t y, const Entity* except);
// As IsCellSolid, with entities marked to die skipped when asked; a missing tile blocks when asked,
// shop and boss walls (104, 105, 109) when asked.
bool IsCellBlocked(int32_t x, int32_t y, bool skipMarked, bool skipBorder, bool missingTileBlocks,
                   bool shopAndBossWallsBlock);

}  // namespace ossar
