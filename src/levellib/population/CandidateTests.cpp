#include "levellib/population/CandidateTests.h"

#include <algorithm>
#include <utility>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/population/TileHelpers.h"
#include "levellib/runtime/ThreadStorage.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
// Windows larger than this keep no cell record (searches over them fall back to the slow path).
constexpr int64_t kMaxWindowCells = int64_t{1} << 20;

// The cell record of the last search, kept for the next one: searches make a few hundred records
// per floor, mostly of the same rooms. A search running while another holds it makes its own.
std::vector<uint8_t>& spareCells() { return ThreadStorage::Kept<std::vector<uint8_t>, struct SpareCells>(); }

uint64_t cellKey(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

bool isLiquid(int32_t type) { return type == kTileWater || type == kTileDeepWater || type == kTileTar; }

// GetExitDestination(x, y) is not (-4, -4), without making the point.
bool isExitCell(int32_t x, int32_t y) {
    bool exit = false;
    levelState().exitMap.ForEachUntil([&](const Point& position, const Point& destination) {
        if (position.x != x || position.y != y) return false;
        exit = destination.x != -4;
        return true;
    });
    return exit;
}

// A solid entity, or a listed enemy still in play (an enemy need not collide to take its cells).
// Only enemies carry enemyMark; the cast is the rare path, for an entity in the window.
bool takesCells(const Entity& entity, const EnemyList& enemies) {
    if (Level::Occupies(entity)) return true;
    if (!entity.enemyMark || entity.outOfPlay) return false;
    return enemies.Contains(dynamic_cast<const Enemy*>(&entity));
}
}  // namespace

CandidateTests::CandidateTests(const CandidateChecks& checks, const CandidateWindow& window)
    : checks_(checks), window_(window) {
    width_ = window.x1 - window.x0 + 1;
    const int64_t height = window.y1 - window.y0 + 1;
    windowed_ = width_ > 0 && height > 0 && width_ <= kMaxWindowCells && height <= kMaxWindowCells &&
                width_ * height <= kMaxWindowCells;
    if (windowed_) {
        cells_ = std::exchange(spareCells(), {});
        cells_.assign(static_cast<size_t>(width_ * height), 0);
    }
}

CandidateTests::~CandidateTests() {
    if (std::vector<uint8_t>& spare = spareCells(); cells_.capacity() > spare.capacity())
        spare = std::move(cells_);
}

bool CandidateTests::firstVisitOutside(int32_t x, int32_t y) {
    return triedOutside_.insert(cellKey(x, y)).second;
}

// The cheap map lookups come first; the object lists are walked once, for the whole window, when
// a candidate in it first passes them, and every later candidate in the window costs a lookup.
bool CandidateTests::Passes(int32_t x, int32_t y) {
    if (!inWindow(x, y)) return tilesAllow(x, y) && objectsAllowDirect(x, y);
    const size_t i = indexOf(x, y);
    if (marked_ && (cells_[i] & kTaken)) return false;
    if (!tilesAllow(x, y) || (checks_.occupied && Level::IsCollidingTileAt(x, y, false))) return false;
    if (!marked_) markTakenCells();
    return !(cells_[i] & kTaken);
}

// The exit, liquid, wall-neighbour and floor-type tests: a few map lookups.
bool CandidateTests::tilesAllow(int32_t x, int32_t y) const {
    if (checks_.exit && isExitCell(x, y)) return false;
    const Tile* tile = Level::GetTileAt(x, y);
    if (checks_.avoidLiquid && tile && isLiquid(tile->type)) return false;
    if (!checks_.allowNextToWall && HasAdjacentWall(x, y)) return false;
    return checks_.allowType19 || !tile || tile->type != kTileSealedFloor;
}

// IsSolidEntityAt, GetEnemyAt and GetTrapAt at one cell, in one pass over each list: the
// position is compared before anything else about an object.
bool CandidateTests::objectsAllowDirect(int32_t x, int32_t y) const {
    if (!checks_.occupied && !checks_.trap) return true;
    const LevelLists& lists = levelLists();
    if (checks_.occupied) {
        if (Level::IsCollidingTileAt(x, y, false)) return false;
        if (lists.entities.FindFirst(
                [x, y](const Entity& entity) { return entity.Covers(x, y) && Level::Occupies(entity); }))
            return false;
        if (lists.enemies.FindFirst(
                [x, y](const Enemy& enemy) { return enemy.Covers(x, y) && !enemy.outOfPlay; }))
            return false;
    }
    return !(checks_.trap &&
             lists.traps.FindFirst([x, y](const Trap& trap) { return trap.x == x && trap.y == y; }));
}

// What the entity half of IsSolidEntityAt, GetEnemyAt and GetTrapAt would find, for every cell of
// the window; the tile half stays a lookup per candidate.
void CandidateTests::markTakenCells() {
    marked_ = true;
    const LevelLists& lists = levelLists();
    if (checks_.occupied) {
        // One walk sees the enemies too: an enemy joins the entity list before the enemy list, and
        // leaves the entity list only after the enemy list.
        lists.entities.ForEachReadOnly([this, &lists](const Entity& entity) {
            if (meetsWindow(entity) && takesCells(entity, lists.enemies)) markFootprint(entity);
        });
    }
    if (checks_.trap) lists.traps.ForEachReadOnly([this](const Trap& trap) { markCell(trap.x, trap.y); });
}

void CandidateTests::markFootprint(const RenderableObject& object) {
    const int64_t left = std::max<int64_t>(object.x, window_.x0);
    const int64_t right = std::min<int64_t>(int64_t{object.x} + object.width - 1, window_.x1);
    const int64_t top = std::max<int64_t>(object.y, window_.y0);
    const int64_t bottom = std::min<int64_t>(int64_t{object.y} + object.height - 1, window_.y1);
    for (int64_t j = top; j <= bottom; ++j)
        for (int64_t i = left; i <= right; ++i)
            cells_[static_cast<size_t>((j - window_.y0) * width_ + (i - window_.x0))] |= kTaken;
}

void CandidateTests::markCell(int64_t x, int64_t y) {
    if (x < window_.x0 || x > window_.x1 || y < window_.y0 || y > window_.y1) return;
    cells_[static_cast<size_t>((y - window_.y0) * width_ + (x - window_.x0))] |= kTaken;
}

}  // namespace ossar
