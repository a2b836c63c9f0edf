/*
 * Answers small questions about the floor and makes small changes to it, working on the level's
 * tile map, the light list and the run state. The exact light distance and the yes-or-no light
 * test must agree, since the second falls back on the first. Wire sides are derived from the
 * neighbours' types, so they describe the tile map only as it stood at the call.
 */
#include "levellib/map/MapOperations.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/LitCells.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RoomBase.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
// Stairs count as wire ends here, although ComputeWireMasks gives them no sides of their own. A
// null neighbour does not connect.
bool connectsWire(const Tile* tile) {
    if (!tile) return false;
    switch (tile->type) {
        case kTileWiredDoor:
        case kTileStairs:
        case kTileLockedStairs:
        case kTileMinibossStairs:
        case kTileDiamond3Stairs:
        case kTileDiamond9Stairs:
        case kTileWireFloor:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool HasAdjacentOrdinaryWall(int32_t x, int32_t y) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if ((dx != 0 || dy != 0) && IsOrdinaryWallAt(x + dx, y + dy, false, false)) return true;
    return false;
}

float Level::DistanceToNearestLightSource(const Tile& tile) {
    // The root and the rounding to float are monotonic, so the nearest squared distance gives the
    // same answer as the nearest distance; a wrapped (negative) square would give NaN, never a minimum.
    // The light test runs only for an object that would be the new nearest: the same minimum.
    int32_t nearest = -1;
    levelLists().lights.ForEachReadOnly([&](const RenderableObject& object) {
        const int32_t squared = GetDistanceSquared(tile.x, tile.y, object.x, object.y);
        if (squared < 0 || (nearest >= 0 && squared >= nearest)) return;
        if (IsLitTile(object)) nearest = squared;
    });
    // Still -1 when no listed light passed the lit test; the same value caps real distances below.
    if (nearest < 0) return 10000000.0f;
    return std::min(10000000.0f, static_cast<float>(std::sqrt(static_cast<double>(nearest))));
}

bool IsLightSourceNearerThan(const Tile& tile, float distance) {
    const int64_t bound = NearerSquaredBound(distance);
    // A zero bound would reject every square in the search below, so the exact distance decides
    // instead.
    if (bound == 0) return Level::DistanceToNearestLightSource(tile) < distance;
    return levelLists().lights.FindFirst([&](const RenderableObject& object) {
        const int32_t squared = GetDistanceSquared(tile.x, tile.y, object.x, object.y);
        // The cheap range checks come before the lit test, and a wrapped negative square is
        // rejected as in the exact version.
        return squared >= 0 && squared < bound && IsLitTile(object);
    }) != nullptr;
}

void Level::ComputeWireMasks() {
    static constexpr int32_t kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    levelState().tileMap.ForEach([](const Ref<Tile>& tile) {
        if (tile->type != kTileWireFloor && tile->type != kTileWiredDoor) return;
        // Cleared first, so a repeated call drops sides whose neighbour has changed.
        tile->sideFlags = 0;
        // The index in kSteps is the side number: a wire floor at (4, 7) with a wired door at (5,
        // 7) and stairs at (4, 6) gets sides 0 and 3.
        for (int32_t i = 0; i < 4; ++i)
            if (connectsWire(GetTileAt(tile->x + kSteps[i][0], tile->y + kSteps[i][1]))) tile->AddSideFlag(i);
    });
}

Ref<Point> Level::GetRandomUncrackedDirtWall() { return GetRandomTileOfTypeEx(kTileDirtWall, true); }

std::vector<int32_t> BuildZoneOrder() {
    std::vector<int32_t> shuffled{1, 2, 3, 4, 5};
    for (int32_t i = 1; i <= 4; ++i) {
        // These four draws do not affect the returned order, but removing them would shift later
        // draws from the saved sequence.
        const int32_t j = RandomIntInRangeSaved(0, i, true);
        std::swap(shuffled[static_cast<size_t>(i)], shuffled[static_cast<size_t>(std::clamp(j, 0, i))]);
    }
    std::vector<int32_t> order;
    // Walks the zones in ascending order, so any shuffle gives 1, 2, 3, 4, 5, which run flag 0x4
    // turns into 5, 4, 3, 2, 1.
    for (int32_t zone = 1; zone <= 5; ++zone)
        if (std::find(shuffled.begin(), shuffled.end(), zone) != shuffled.end()) order.push_back(zone);
    if ((runState().runFlags & 0x4) != 0) std::reverse(order.begin(), order.end());
    return order;
}

void PlaceHarderBossFloorMinibosses(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (GetHarderBosses(runState())) populationSteps().placeBossFloorMinibosses(a, b, c, d);
}

void PlaceResourceWall() {
    constexpr std::u16string_view diagnostic = u"PLACERESOURCEWALL: Placing diamond or gold in wall";
    (void)diagnostic;
    // Either flag counts only in all-zones mode; returning here also skips the random wall choice.
    if (runState().allZonesMode && (runState().runFlags & (0x20 | 0x80)) != 0) {
        constexpr std::u16string_view skipped = u"Skipping wall gold for Monk/Coda";
        (void)skipped;
        return;
    }
    const Ref<Point> p = Level::GetRandomUncrackedDirtWall();
    if (Tile* tile = Level::GetTileAt(p->x, p->y)) tile->SetResourceSprite();
}

}  // namespace ossar
