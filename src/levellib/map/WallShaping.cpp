/*
 * Reshapes walls by gathering cells in a pass over the tile map and changing tiles only
 * afterwards, so the map is not altered while it is being walked. Wall removal and pillars share
 * one routine that picks random candidates and checks each against the map as it then stands.
 * Padding goes through a list in the level state, which AppendRandomSteps also feeds and PadWalls
 * empties. Torches keep a running record of lit cells instead.
 */
#include "levellib/map/WallShaping.h"

#include <algorithm>
#include <vector>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/enemies/NPC.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/map/LitCells.h"
#include "levellib/map/MapOperations.h"
#include "levellib/map/RandomTilePicker.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
constexpr int32_t kRemovalTries = 499;

// Covers the whole range from dirt wall to the last pipe, except a metal door that has a link.
bool isShapeableWall(const Tile& tile) {
    return tile.type >= kTileDirtWall && tile.type <= kTilePipeLast &&
           !(tile.type == kTileMetalDoor && tile.HasLink());
}

// One step of the padding walk: a chooses the axis, s the sign.
Point randomStep(Point p) {
    // Two draws per step, axis before sign, and the order matters for a repeatable map. With a = 0
    // and s = 1 the step is one cell to the left.
    const int32_t a = RandomIntInRange(0, 1);
    const int32_t s = RandomIntInRange(0, 1);
    const int32_t delta = s == 0 ? 1 : -1;
    if (a == 0)
        p.x += delta;
    else
        p.y += delta;
    return p;
}

bool nextToFloor(const Point& p) {
    return Level::IsFloorAt(p.x - 1, p.y) || Level::IsFloorAt(p.x + 1, p.y) ||
           Level::IsFloorAt(p.x, p.y - 1) || Level::IsFloorAt(p.x, p.y + 1);
}

void removeEqual(std::vector<Point>& list, const Point& p) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Point& q) { return PointsEqual(p, q); }),
               list.end());
}

// Up to 499 tries of a random candidate next to floor and away from doors; each becomes `type`.
// Returns false when the tries ran out.
bool convertRandomCandidates(std::vector<Point> candidates, int32_t n, int32_t type) {
    // The list is a copy, so candidates can be struck out freely. The conditions are tested at the
    // pick and not when the list was built: a wall opened earlier counts as floor for its
    // neighbours.
    int32_t tries = 0;
    for (; tries < kRemovalTries && n > 0 && !candidates.empty(); ++tries) {
        const int32_t i = RandomIntInRange(0, static_cast<int32_t>(candidates.size()) - 1);
        const Point p = candidates[static_cast<size_t>(i)];
        if (nextToFloor(p) && !Level::IsNextToDoor(p.x, p.y)) {
            Level::SetTileAt(p.x, p.y, type, -1);
            --n;
        }
        // Struck out whether it was converted or refused, so no cell is tried twice, even one that
        // has become suitable since.
        removeEqual(candidates, p);
    }
    // Running out of candidates is not reported as failure: with three candidates and six wanted,
    // the loop ends at tries = 3 and the answer is true.
    return tries < kRemovalTries;
}

bool markedTrapAt(int32_t x, int32_t y) {
    return levelLists().traps.FindFirst(
               [&](const Trap& trap) { return trap.x == x && trap.y == y && trap.enemyMark; }) != nullptr;
}

float distanceToFocusPlayer(int32_t x, int32_t y) {
    const int32_t index = playerStatics().localPlayerIndex;
    // With no valid local player the distance is very large, so the check for more than 6 cells
    // passes instead of blocking every pillar.
    if (index < 0 || index >= GameStatics::kPlayerSlots) return 99999.0f;
    const Ref<MobileEntity>& player = gameStatics().players[static_cast<size_t>(index)];
    return player ? GetDistance(x, y, player->x, player->y) : 99999.0f;
}

bool isPillarCandidate(const Tile& tile) {
    if (tile.type != kTileFloor) return false;
    // The cell directly below any stairs stays open, so that a pillar cannot stand in front of
    // them.
    const int32_t above = Level::GetTileTypeAt(tile.x, tile.y - 1);
    if (above == kTileStairs || above == kTileLockedStairs || above == kTileMinibossStairs ||
        above == kTileDiamond3Stairs || above == kTileDiamond9Stairs)
        return false;
    if (markedTrapAt(tile.x, tile.y) || HasAdjacentOrdinaryWall(tile.x, tile.y)) return false;
    return distanceToFocusPlayer(tile.x, tile.y) > 6.0f && DistanceToNearestNPC(tile.x, tile.y) > 6.0f;
}

bool enemyCovers(const Point& p) {
    return levelLists().enemies.FindFirst([&](const Enemy& e) {
        // The far edges are excluded: an enemy at x = 4 with width 2 covers columns 4 and 5 but
        // not 6.
        return p.x >= e.x && p.x < e.x + e.width && p.y >= e.y && p.y < e.y + e.height;
    }) != nullptr;
}

constexpr float kTorchSpacing = 4.0f;

// A wall picked for a torch: lit unless a light is near or an enemy stands on it. Only this loop
// adds lights while it runs, so a wall once found near a light stays near one: its cell is marked
// and not asked about again.
void offerTorch(RandomTilePicker& walls, LitCells& lit, Tile& tile) {
    if (lit.NearerThan(tile, kTorchSpacing)) {
        walls.MarkLastPick();
        return;
    }
    if (enemyCovers(Point(tile.x, tile.y))) return;
    tile.AddTorch();
    // Each new torch must be recorded at once, as later picks measure their spacing against this
    // list.
    lit.Add(tile);
}
}  // namespace

void PadWalls() {
    constexpr std::u16string_view diagnostic = u"PADWALLS: Padding walls";
    (void)diagnostic;
    std::vector<Point>& padding = levelState().paddingPoints;
    // The function always answers false, so FindFirst visits every tile and serves as a plain
    // loop.
    levelState().tileMap.FindFirst([&](const Tile& tile) {
        if (!isShapeableWall(tile)) return false;
        const Point first = randomStep(Point(tile.x, tile.y));
        // The second step starts from the first, so it may return to the wall itself. Such
        // occupied cells are sorted out when the tiles are placed.
        const Point second = randomStep(first);
        padding.push_back(first);
        padding.push_back(second);
        return false;
    });
    // Asking the map at each point also handles duplicates: the second time a cell comes up, the
    // tile made for the first is already there.
    for (const Point& p : padding)
        if (!Level::GetTileAt(p.x, p.y)) New<Tile>()->New(p.x, p.y, kTileCorridorDirt, -1);
    padding.clear();
}

void AppendRandomSteps(int32_t x, int32_t y, int32_t n) {
    Point p(x, y);
    int32_t steps = 0;
    // The body runs before the test, so an n of zero or less still appends one step.
    do {
        p = randomStep(p);
        levelState().paddingPoints.push_back(p);
    } while (++steps < n);
}

void RemoveSomeWallsAwayFromCorridors(float fraction, bool include101, int32_t maxDigStrength) {
    std::vector<Point> candidates;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->IsOrdinaryWallEx(!include101, true, false, false) && tile->digResistance <= maxDigStrength)
            candidates.emplace_back(tile->x, tile->y);
    });
    // Truncates toward zero: ten candidates at a fraction of 0.25 give 2.5, so two walls are
    // wanted.
    const auto n =
        static_cast<int32_t>(static_cast<double>(candidates.size()) * static_cast<double>(fraction));
    if (!convertRandomCandidates(std::move(candidates), n, kTileFloor)) {
        constexpr std::u16string_view diagnostic =
            u"****************** RemoveSomeWallsAwayFromCorridors: Unable to remove the desired number of "
            u"walls! "
            u"******************";
        (void)diagnostic;
    }
}

void Level::FloorAllType101Walls() {
    std::vector<Point> cells;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->type == kTileCorridorDirt) cells.emplace_back(tile->x, tile->y);
    });
    for (const Point& p : cells) SetTileAt(p.x, p.y, kTileFloor, -1);
}

void AddSomePillarsInOpenSpace() {
    std::vector<Point> candidates;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (isPillarCandidate(*tile)) candidates.emplace_back(tile->x, tile->y);
    });
    if (!convertRandomCandidates(std::move(candidates), 6, kTileDirtWall)) {
        constexpr std::u16string_view diagnostic =
            u"****************** AddSomePillarsInOpenSpace: Unable to add the desired number of pillars! "
            u"******************";
        (void)diagnostic;
    }
}

float DistanceToNearestNPC(int32_t x, int32_t y) {
    float best = 99999.0f;
    levelLists().npcs.ForEach([&](const Ref<NPC>& npc) {
        // Deleted NPCs can still be in the list and must not hold pillars away.
        if (!npc->deleted) best = std::min(best, GetDistance(x, y, npc->x, npc->y));
    });
    return best;
}

void PlaceTorchesAnywhere() {
    constexpr std::u16string_view diagnostic = u"PLACETORCHESANYWHERE: Placing torches";
    (void)diagnostic;
    RandomTilePicker walls(levelState());
    LitCells lit;
    lit.AskManyTimes(kTorchSpacing);
    // Walls are offered one at a time, so each decision sees the torches lit by the picks before
    // it.
    walls.PickEitherRepeatedly(5000, {kTileDirtWall, kTileShopWall}, true,
                               [&](Tile& tile) { offerTorch(walls, lit, tile); });
}

void CollectWallPoints(bool all) {
    LevelState& state = levelState();
    state.wallPoints.clear();
    state.tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->type < kTileDirtWall || tile->type > kTilePipeLast) return;
        // The first three stage types are left out even when all walls are asked for.
        if (tile->type >= kTileStageFirst && tile->type <= kTileStageFirst + 2) return;
        if (tile->type == kTileMetalDoor && tile->HasLink()) return;
        // The view test applies only when all is false; the camera position is not used otherwise.
        if (!all && !IsTileWithinView(tile->x, tile->y, static_cast<float>(state.cameraX),
                                      static_cast<float>(state.cameraY)))
            return;
        state.wallPoints.emplace_back(tile->x, tile->y);
    });
}

}  // namespace ossar
