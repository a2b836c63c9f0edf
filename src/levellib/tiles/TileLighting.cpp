/*
 * Decides how bright a tile is drawn, whether it is lit and whether a living player sees it.
 * Tile::GetBrightness asks IsLit, which tries the item and radius rules first and falls back on
 * the line-of-sight flags that UpdateTileLighting fills through HasLineOfSight. Results are cached
 * in three places: the light grids per frame and map bounds, each tile's two light values per
 * frame, and the flags until a tile changes or a living player moves. GetBrightness also stores
 * lightLevel and revealed, which IsVisible and IsShownOnMinimap read, so those two answer from the
 * last brightness pass.
 */
#include "levellib/tiles/TileLighting.h"

#include <array>
#include <cstdlib>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/CameraView.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TileStatics.h"

namespace ossar {

namespace {
// Grids beyond this many cells are not kept: every value of the library is 0 anyway.
constexpr int64_t kMaxLightCells = int64_t{1} << 24;

// Compares just the four edges, since the size and origin of the grids depend on nothing else in
// MapBounds.
bool sameBounds(const MapBounds& a, const MapBounds& b) {
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// Both edges are inclusive, hence the + 1: -3 to 4 is 8 cells, and the initial bounds 0 to -1 give
// 0. Widening before the subtraction keeps extreme bounds from overflowing 32 bits.
int64_t gridWidth(const MapBounds& b) { return static_cast<int64_t>(b.maxX) - b.minX + 1; }
int64_t gridHeight(const MapBounds& b) { return static_cast<int64_t>(b.maxY) - b.minY + 1; }

void refreshLightGrids() {
    TileStatics& statics = tileStatics();
    const MapBounds& bounds = levelState().mapBounds;
    const int32_t frame = gameStatics().frameCounter;
    if (statics.lightGridFrame == frame && sameBounds(statics.lightBounds, bounds)) return;
    statics.lightGridFrame = frame;
    statics.lightBounds = bounds;
    const int64_t w = gridWidth(bounds);
    const int64_t h = gridHeight(bounds);
    // An empty side or too many cells leaves both grids with no cells; GetMapTileLightValue then
    // finds its index past the end and answers 0.
    const int64_t cells = w > 0 && h > 0 && w * h <= kMaxLightCells ? w * h : 0;
    statics.lightGrid.assign(static_cast<size_t>(cells), 0.0f);
    statics.lightGridSecond.assign(static_cast<size_t>(cells), 0.0f);
}

std::vector<Player*> livingPlayers() {
    std::vector<Player*> living;
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i)
        if (Player* p = PlayerAt(i); IsLivingPlayer(p)) living.push_back(p);
    return living;
}

// Refills the shared list from the current map and view, so each line-of-sight test works on walls
// as they stand now.
void collectWallCells() {
    std::vector<Point>& walls = tileStatics().wallCells;
    walls.clear();
    levelState().tileMap.ForEach([&walls](const Ref<Tile>& tile) {
        if (tile->IsOrdinaryWall(false, true, false) && IsTileWithinView(tile->x, tile->y))
            walls.emplace_back(tile->x, tile->y);
    });
}

// True when a wall lies beyond both the target t and the viewer's centre v on one axis, so that it
// cannot cut a ray. With t = 5 and v = 2.5, walls at 2 to 5 are kept: 6 is above both, and 1 is
// below both 4 and 1.5. The low side is one less because a tile's ray starts reach down to t -
// 1.01.
bool outsideSpan(int32_t w, int32_t t, double v) {
    return (w > t && w > v) || (static_cast<int64_t>(w) < static_cast<int64_t>(t) - 1 && w < v - 1.0);
}
}  // namespace

float GetMapTileLightValue(int32_t x, int32_t y, bool second) {
    refreshLightGrids();
    const TileStatics& statics = tileStatics();
    const MapBounds& b = statics.lightBounds;
    if (x < b.minX || x > b.maxX || y < b.minY || y > b.maxY) return 0.0f;
    // Row by row from the lower corner: with x from -2 to 3 (width 6), the cell at x = 1 in the
    // third row is 3 + 2 * 6 = 15.
    const int64_t index =
        (static_cast<int64_t>(x) - b.minX) + (static_cast<int64_t>(y) - b.minY) * gridWidth(b);
    const std::vector<float>& grid = second ? statics.lightGridSecond : statics.lightGrid;
    return index < static_cast<int64_t>(grid.size()) ? grid[static_cast<size_t>(index)] : 0.0f;
}

bool HasLineOfSight(int32_t viewerX, int32_t viewerY, int32_t targetX, int32_t targetY) {
    collectWallCells();
    const double vx = static_cast<double>(viewerX) + 0.5;
    const double vy = static_cast<double>(viewerY) + 0.5;
    const double tx = targetX;
    const double ty = targetY;
    const std::array<std::array<double, 2>, 5> starts{{{tx - 0.01, ty - 0.01},
                                                       {tx - 1.01, ty - 0.01},
                                                       {tx - 1.01, ty - 1.01},
                                                       {tx - 0.01, ty - 1.01},
                                                       {tx - 0.5, ty - 0.5}}};
    std::array<bool, 5> open{true, true, true, true, true};
    for (const Point& wall : tileStatics().wallCells) {
        // The target must not block its own rays, or a wall could never be seen.
        if (wall.x == targetX && wall.y == targetY) continue;
        if (outsideSpan(wall.x, targetX, vx) || outsideSpan(wall.y, targetY, vy)) continue;
        for (size_t r = 0; r < starts.size(); ++r)
            if (open[r] &&
                SegmentIntersectsTile(static_cast<float>(starts[r][0]), static_cast<float>(starts[r][1]),
                                      static_cast<float>(vx), static_cast<float>(vy),
                                      static_cast<float>(wall.x), static_cast<float>(wall.y)))
                open[r] = false;
    }
    for (bool ray : open)
        if (ray) return true;
    return false;
}

void UpdateTileLighting() {
    TileStatics& statics = tileStatics();
    LevelState& state = levelState();
    const std::vector<Player*> living = livingPlayers();
    bool moved = false;
    for (const Player* p : living)
        moved = moved || p->lineOfSightCell.x != p->x || p->lineOfSightCell.y != p->y;
    // The flags still hold while the tile change count is the same and each living player is on
    // the cell they were computed for.
    if (state.tileChangeCount == statics.lineOfSightMemo && !moved) return;
    // With nobody living, the old flags stay and the memo is not advanced, so a tile change is
    // still pending for the next call.
    if (living.empty()) return;
    const int32_t frame = gameStatics().frameCounter;
    // Cleared once, before the loop over the players: the flag means that at least one of them
    // sees the tile, so clearing it per player would keep just the last one's view.
    state.tileMap.ForEach([frame](const Ref<Tile>& tile) {
        tile->inLineOfSight = false;
        tile->lineOfSightFrame = frame;
    });
    statics.lineOfSightMemo = state.tileChangeCount;
    const Point camera = CameraCell();
    const Point reach = ViewReach();
    for (Player* p : living) {
        p->lineOfSightCell = Point(p->x, p->y);
        state.tileMap.ForEach([&](const Ref<Tile>& tile) {
            // Tiles exactly at the reach are still tested; those beyond it keep the cleared flag.
            if (std::abs(static_cast<int64_t>(tile->x) - camera.x) > reach.x) return;
            if (std::abs(static_cast<int64_t>(tile->y) - camera.y) > reach.y) return;
            if (HasLineOfSight(p->x, p->y, tile->x, tile->y)) tile->inLineOfSight = true;
        });
    }
}

bool IsTileVisibleAt(int32_t x, int32_t y) {
    Tile* tile = Level::GetTileAt(x, y);
    return tile && tile->IsVisible();
}

// One frame stamp covers both values, so the first request in a frame has to fetch both, whichever
// was asked for.
float Tile::GetLightValue(bool second) {
    const int32_t frame = gameStatics().frameCounter;
    if (lightMemoFrame != frame) {
        lightMemoFrame = frame;
        lightValueAlt = GetMapTileLightValue(x, y, true);
        lightValue = GetMapTileLightValue(x, y, false);
    }
    return second ? lightValueAlt : lightValue;
}

bool Tile::atReturnPoint() const {
    const std::optional<Point>& point = tileStatics().returnPoint;
    return point && point->x == x && point->y == y;
}

bool Tile::IsLit() {
    if ((contents == 1 && AnyPlayerHasMonocle()) || (cracked && atReturnPoint())) return true;
    const std::vector<Player*> living = livingPlayers();
    const int32_t frame = gameStatics().frameCounter;
    auto remember = [this, frame](bool answer) {
        visibleMemo = answer;
        visibleMemoFrame = frame;
        return answer;
    };
    // With the ring, distance alone decides: 6.25 is 2.5 squared, so a tile 2 across and 1 down
    // (5) is lit and one 2 across and 2 down (8) is not. Torches and line of sight are not
    // consulted.
    if (AnyPlayerHasRingOfShadows()) {
        for (const Player* p : living)
            if (static_cast<double>(GetDistanceSquared(p->x, p->y, x, y)) <= 6.25) return remember(true);
        return false;
    }
    for (Player* p : living) {
        // Compares squares to avoid a root; a level of 0 lights just the player's own cell.
        const float r = p->GetShadowsTorchLevelCached();
        if (r * r >= static_cast<float>(GetDistanceSquared(p->x, p->y, x, y))) return remember(true);
    }
    UpdateTileLighting();
    return remember(inLineOfSight);
}

bool Tile::IsShownOnMinimap() {
    if (AnyPlayerHasMap()) return true;
    if (IsOrdinaryWall(false, false, false) && type != kTileBorder && AnyPlayerHasWallTorch()) return true;
    if (type == kTileStairs && AnyPlayerHasCompass()) return true;
    return revealed;
}

float Tile::GetBrightness() {
    const bool monocle = AnyPlayerHasMonocle();
    if (tileStatics().fullView || IsStageTile()) return 1.0f;
    if (monocle && ((contents == 1 && IsOrdinaryWall(false, false, false)) || (cracked && atReturnPoint())))
        return 1.0f;
    // The least brightness of a tile shown on the minimap. At a light value of 0.2 such a tile is
    // raised to 0.36 outside the sight radius but stays at 0.2 inside it.
    const float low = Player::IsWithinSightRadius(x, y) ? 0.1f : 0.36f;
    // An unlit tile returns before lightLevel is written, so IsVisible goes on judging it by the
    // earlier value.
    if (!IsLit()) return !AnyPlayerHasRingOfShadows() && IsShownOnMinimap() ? low : 0.0f;
    // The second grid's value is kept without the cap at 1 that the drawn value gets.
    lightLevel = GetLightValue(true);
    float v = GetLightValue(false);
    if (v > 1.0f) v = 1.0f;
    if (v >= 0.36f) revealed = true;
    return v < low && IsShownOnMinimap() ? low : v;
}

bool Tile::IsVisible() {
    if (tileStatics().fullView || IsStageTile()) return true;
    const bool monocle = AnyPlayerHasMonocle();
    if (monocle && (contents == 1 || (cracked && atReturnPoint()))) return true;
    return lightLevel > 0.3f;
}

bool Tile::IsInLineOfSight() {
    UpdateTileLighting();
    return inLineOfSight;
}

}  // namespace ossar
