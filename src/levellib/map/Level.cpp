/*
 * Answers questions about the current level's tiles, entities, exits and final zone, and changes a
 * few of its values. Most methods look up one cell's tile and treat a missing tile as a plain no;
 * collision questions combine that tile with a search of the entity list. The shared data sits in
 * LevelState and RunState. ComputeMapBounds stores the bounds by which GetLightValueAt indexes the
 * light grids, so grids and bounds must belong together.
 */
#include "levellib/map/Level.h"

#include <algorithm>

#include "levellib/enemies/Entity.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"

namespace ossar {

LevelState& detail::makeLevelState() {
    // Built on the first call and never replaced as an object: ResetLevelState swaps its contents,
    // so references to the state itself stay valid.
    static LevelState state;
    return state;
}

void ResetLevelState() {
    LevelState fresh;
    // After the swap the old contents sit in the local and are destroyed on return, when the
    // shared state is already the fresh one.
    std::swap(levelState(), fresh);
}

namespace {
constexpr int32_t kOrthogonal[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

template <class Test>
bool anyOrthogonal(int32_t x, int32_t y, Test&& test) {
    // Looks at x - 1, x + 1, y - 1, y + 1 in that order and stops at the first hit; diagonals are
    // not asked.
    for (const auto& d : kOrthogonal)
        if (test(x + d[0], y + d[1])) return true;
    return false;
}
}  // namespace

bool Level::IsEmptyAt(int32_t x, int32_t y) { return GetTileTypeAt(x, y) == kTileNone; }

bool Level::IsNextToFloor(int32_t x, int32_t y) {
    return anyOrthogonal(x, y, [](int32_t px, int32_t py) { return IsFloorAt(px, py); });
}

bool Level::IsDoorAt(int32_t x, int32_t y) {
    const Tile* tile = GetTileAt(x, y);
    return tile && tile->IsDoor();
}

bool Level::IsStairsAt(int32_t x, int32_t y) {
    const Tile* tile = GetTileAt(x, y);
    return tile && tile->IsStairs();
}

bool Level::IsLiquidAt(int32_t x, int32_t y) {
    const int32_t type = GetTileTypeAt(x, y);
    // Lava is not counted as a liquid here.
    return type == kTileWater || type == kTileDeepWater || type == kTileTar;
}

bool Level::IsWireAt(int32_t x, int32_t y) {
    const int32_t type = GetTileTypeAt(x, y);
    return type == kTileWireFloor || type == kTileWiredDoor;
}

bool Level::IsWireOrStairsAt(int32_t x, int32_t y) { return IsWireAt(x, y) || IsStairsAt(x, y); }

bool Level::HasNeighbourOfType(int32_t x, int32_t y, int32_t type) {
    return anyOrthogonal(x, y, [type](int32_t px, int32_t py) { return GetTileTypeAt(px, py) == type; });
}

bool Level::IsNextToDoor(int32_t x, int32_t y) {
    return anyOrthogonal(x, y, [](int32_t px, int32_t py) {
        const int32_t type = GetTileTypeAt(px, py);
        // Corridor floor counts as a door, so a cell beside a corridor's open end passes too.
        return type == kTileCorridor || type == kTileDoor || type == kTileLockedDoor ||
               type == kTileWiredDoor || type == kTileMetalDoor;
    });
}

bool Level::IsCrackedAt(int32_t x, int32_t y) {
    const Tile* tile = GetTileAt(x, y);
    return tile && tile->cracked;
}

bool Level::IsNextToCrackedWall(int32_t x, int32_t y) {
    // Unlike the orthogonal tests this covers all eight neighbours; the cell itself is left out,
    // so a lone cracked wall is not next to one.
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
            if ((dx != 0 || dy != 0) && IsCrackedAt(x + dx, y + dy)) return true;
    return false;
}

String Level::GetTileLabelAt(int32_t x, int32_t y) {
    const Tile* tile = GetTileAt(x, y);
    return tile ? tile->labelText : String();
}

bool Level::IsRoomAreaFree(const Rect& rect) {
    if (rect.w < 0 || rect.h < 0) return true;
    // The far edges are included: x = 2 and w = 4 cover columns 2 to 6. The sums are 64-bit so
    // that a rectangle near the end of the 32-bit range cannot overflow.
    const int64_t right = static_cast<int64_t>(rect.x) + rect.w;
    const int64_t bottom = static_cast<int64_t>(rect.y) + rect.h;
    for (int64_t i = rect.x; i <= right; ++i)
        for (int64_t j = rect.y; j <= bottom; ++j) {
            const int32_t type = GetTileTypeAt(static_cast<int32_t>(i), static_cast<int32_t>(j));
            if (type == kTileNone) continue;
            if (type != kTileDirtWall) return false;
            // Dirt wall is accepted on the outline only, which lets a new room share walls with
            // its neighbours; any other tile, or dirt wall inside, refuses the area.
            const bool edge = i == rect.x || i == right || j == rect.y || j == bottom;
            if (!edge) return false;
        }
    return true;
}

// p and q are single-precision; y * p - x * q is exact in double for map coordinates.
bool Level::IsHotSideAt(int32_t x, int32_t y) {
    const LevelState& state = levelState();
    const double side = static_cast<double>(y) * state.hotSideP - static_cast<double>(x) * state.hotSideQ;
    // Cells exactly on the dividing line count as hot. With P = 1 and Q = 0 the hot side is every
    // cell with y <= 0.
    return side <= 0.0;
}

int32_t Level::GetHotColdVariantA(int32_t x, int32_t y) { return IsHotSideAt(x, y) ? 205 : 206; }
int32_t Level::GetHotColdVariantB(int32_t x, int32_t y) { return IsHotSideAt(x, y) ? 211 : 213; }

float Level::GetLightValueAt(int32_t x, int32_t y, int32_t which) {
    const LevelState& state = levelState();
    const MapBounds& b = state.mapBounds;
    if (x < b.minX || x > b.maxX || y < b.minY || y > b.maxY) return 0.0f;
    const int64_t width = static_cast<int64_t>(b.maxX) - b.minX + 1;
    // Row by row from the minimum corner: with minX = -2, maxX = 2 and minY = 0 the width is 5,
    // and cell (0, 1) has index 2 + 1 * 5 = 7.
    const int64_t index = (static_cast<int64_t>(x) - b.minX) + (static_cast<int64_t>(y) - b.minY) * width;
    const std::vector<float>& grid = which == 0 ? state.lightGridA : state.lightGridB;
    // A grid that is empty or shorter than the bounds reads as 0 instead of being indexed past its
    // end.
    return index < static_cast<int64_t>(grid.size()) ? grid[static_cast<size_t>(index)] : 0.0f;
}

void Level::SetBossStageMark(bool value) {
    for (int32_t x = -2; x <= 3; ++x) SetTileMarkAt(x, -7, value);
}

void Level::SetTileMarkAt(int32_t x, int32_t y, bool value) {
    if (Tile* tile = GetTileAt(x, y)) tile->carriedFlag = value;
}

void Level::SetTileValueInRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value) {
    const int64_t right = static_cast<int64_t>(x) + w;
    const int64_t bottom = static_cast<int64_t>(y) + h;
    // Both ends are excluded, so the outline keeps its values: x = 2 and w = 4 change columns 3 to
    // 5, where IsRoomAreaFree would look at 2 to 6.
    for (int64_t i = static_cast<int64_t>(x) + 1; i < right; ++i)
        for (int64_t j = static_cast<int64_t>(y) + 1; j < bottom; ++j)
            if (Tile* tile = GetTileAt(static_cast<int32_t>(i), static_cast<int32_t>(j)))
                tile->tileValue = value;
}

// Every entity of the render list stays on the entity list until it dies or is deleted, and only
// main-map walls collide among the tiles, one cell each (a replaced tile dies and loses the flag):
// the entity list without deleted entries and the tile at the cell answer for the render list.
bool Level::Occupies(const Entity& entity) {
    // A player marked to die stops occupying its cells at once, while other marked entities still
    // do unless the caller skips them.
    return entity.collides && !entity.deleted && !(entity.isPlayer && entity.markedToDie);
}

bool Level::IsCollidingTileAt(int32_t x, int32_t y, bool skipBorder) {
    const Tile* tile = GetTileAt(x, y);
    return tile && tile->collides && !(skipBorder && tile->type == kTileBorder);
}

namespace {
bool collidingEntityAt(int32_t x, int32_t y, bool skipMarked, bool skipOutOfPlay) {
    // The skips are part of the search test, so a skipped entity does not hide another one that
    // blocks the same cell.
    const Ref<Entity> found = levelLists().entities.FindFirst([&](const Entity& e) {
        if (!Level::Occupies(e) || !e.Covers(x, y)) return false;
        if (skipMarked && e.markedToDie) return false;
        return !(skipOutOfPlay && e.outOfPlay);
    });
    return found != nullptr;
}
}  // namespace

bool Level::IsSolidEntityAt(int32_t x, int32_t y, bool skipBorder) {
    return IsCollidingTileAt(x, y, skipBorder) || collidingEntityAt(x, y, false, false);
}

bool Level::IsBlockedAt(int32_t x, int32_t y, bool skipFlaggedA, bool skipBorder, bool missingBlocks,
                        bool shopWallsBlock, bool skipFlaggedB) {
    const Tile* tile = GetTileAt(x, y);
    if (missingBlocks && !tile) return true;
    // These walls block by type, even when their collides flag is off.
    if (shopWallsBlock && tile &&
        (tile->type == kTileShopWall || tile->type == kTileShopWallHard || tile->type == kTileBossWall))
        return true;
    // skipFlaggedA passes over entities marked to die, skipFlaggedB those out of play; neither
    // affects the tile test.
    return IsCollidingTileAt(x, y, skipBorder) || collidingEntityAt(x, y, skipFlaggedA, skipFlaggedB);
}

bool Level::IsSpecialRoomPointFree(int32_t x, int32_t y) {
    // A -1 in either coordinate is refused, so (-1, 5) is not free even when no special room uses
    // it.
    if (x == -1 || y == -1) return false;
    for (const Point& p : levelState().specialRoomPoints)
        if (p.x == x && p.y == y) return false;
    return true;
}

void Level::AddExit(int32_t x, int32_t y, int32_t destX, int32_t destY) {
    levelState().exitMap.Set(Point(x, y), Point(destX, destY));
}

Ref<Point> Level::GetExitAt(int32_t x, int32_t y) { return levelState().exitMap.Find(Point(x, y)); }

// The map's comparison treats all positions as equal, so this removes the stored exit whatever
// position is given.
void Level::RemoveExitAt(int32_t x, int32_t y) { levelState().exitMap.Remove(Point(x, y)); }

Ref<Point> Level::GetNextLevelExit() {
    Ref<Point> found;
    levelState().exitMap.ForEachUntil([&](const Point& position, const Point& destination) {
        // An exit leads to the next level when its destination's x is -3 or -6. The result is the
        // exit's own position, not that destination, and null when there is no such exit.
        if (destination.x != -3 && destination.x != -6) return false;
        found = NewPoint(position.x, position.y);
        return true;
    });
    return found;
}

bool Level::AnyZoneRunFlagSet() { return (runState().runFlags & (0x1 | 0x2 | 0x4 | 0x400)) != 0; }

int32_t Level::GetFinalZone() {
    const int32_t flags = runState().runFlags;
    // Tested first, so 0x4 wins when 0x400 is set as well.
    if (flags & 0x4) return 1;
    return (flags & 0x400) ? 5 : 4;
}

bool Level::IsInFinalZone() {
    const RunState& run = runState();
    // An all-zones run is measured by its depth, other runs by their zone.
    return run.allZonesMode ? run.currentDepth == 5 : run.currentZone == GetFinalZone();
}

bool Level::UsesFinalBossWalls() {
    const int32_t level = runState().currentLevel;
    return level == -494 || level == -493 || level == -492 || level == -490 || level == 5;
}

int32_t Level::GetDepthValue() {
    const int32_t depth = runState().currentDepth;
    // Depths 1, 2 and 3 give 25, 35 and 45; deeper levels stay at 45.
    return 10 * (depth < 3 ? depth : 3) + 15;
}

void Level::OpenRoomArea() {
    levelState().roomArea = Rect(-1000, -1000, 2000, 2000);
    levelState().roomAreaMisses = 0;
}

void Level::ComputeMapBounds() {
    LevelState& state = levelState();
    // The limits start inside out so that the first tile replaces them. With no tiles they stay
    // that way, and GetLightValueAt then finds every cell out of bounds.
    MapBounds b{9999, 9999, -9999, -9999, 9999, 9999, -9999, -9999};
    // Every tile stands on its own cell: the cells' coordinates are read from the map's columns
    // (ascending x, each with its cells in ascending y) without visiting the tiles.
    const TileMap& map = state.tileMap;
    for (int32_t c = 0; c < map.ColumnCount(); ++c) {
        const int32_t x = map.ColumnX(c);
        const int32_t rows = map.RowCount(c);
        b.minX = std::min(b.minX, x);
        // Rows ascend within a column, so its first and last cells give the extremes; this relies
        // on each listed column holding at least one cell.
        b.minY = std::min(b.minY, map.RowY(c, 0));
        b.maxX = std::max(b.maxX, x);
        b.maxY = std::max(b.maxY, map.RowY(c, rows - 1));
        // The second minima leave out cells below -99: columns at -200 and -5 give minX = -200 but
        // minX2 = -5.
        if (x >= -99) b.minX2 = std::min(b.minX2, x);
        int32_t r = 0;
        while (r < rows && map.RowY(c, r) < -99) ++r;
        // A column lying wholly below -99 has no row left here and does not touch minY2.
        if (r < rows) b.minY2 = std::min(b.minY2, map.RowY(c, r));
    }
    b.maxX2 = b.maxX;
    b.maxY2 = b.maxY;
    state.mapBounds = b;
    state.lightingFlag = false;
    state.lightingIndex = -1;
}

}  // namespace ossar
