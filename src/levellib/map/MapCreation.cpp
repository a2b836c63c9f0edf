/*
 * Builds the map of the current floor by trying until one attempt succeeds. An attempt resets
 * lists where a new stretch of the run begins, fixes the special room points, then uses a given
 * description, the sarcophagus map or the current zone's builder. Zone maps are walked from the
 * start and rejected if no way out is reached; accepted ones get their trapdoors, start room and
 * carried enemies settled. Attempts share the run and level state, so points drawn in a failed
 * attempt remain for the next. The last functions report on the map as text.
 */
#include "levellib/map/MapCreation.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <functional>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ShopItemChoice.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelObject.h"
#include "levellib/map/MarkedCells.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/SearchBound.h"
#include "levellib/map/ZoneFiveBuilder.h"
#include "levellib/map/ZoneFourBuilder.h"
#include "levellib/map/ZoneOneBuilder.h"
#include "levellib/map/ZoneThreeBuilder.h"
#include "levellib/map/ZoneTwoBuilder.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/Trap.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

namespace {
constexpr ZoneBuilders kDefaultBuilders{CreateMapZone2, CreateMapZone3, CreateMapZone4, CreateMapZone5};
// Replaceable through zoneBuilders() until ResetZoneBuilders() restores the defaults. Zone 1 has
// no entry; runZoneBuilder calls its builder directly.
constinit ZoneBuilders builders = kDefaultBuilders;

void resetRunMemories() {
    ResetShopPicks();
    runState().runTexts = {};
    chestColours() = ChestColourMemory();
    levelLists().pendingCrates.Clear();
    levelLists().pendingGargoyles.Clear();
}

// Level 1 of depth 3 clears the two enemy lists, level 1 of depth 1 the run's memories too, and
// level 2 of any depth nothing. On later levels carriedEnemies thus still holds what
// finishGeneratedMap stored for an earlier map.
void clearFloorLists() {
    RunState& run = runState();
    if (run.currentLevel != 1) return;
    run.carriedEnemies.Clear();
    run.presetStartEnemies.Clear();
    if (run.currentDepth == 1) resetRunMemories();
}

struct SpecialRoom {
    SpecialRoomPoint point;
    const char16_t* label;
    bool (*wanted)(const RunState&);
};

bool always(const RunState&) { return true; }
bool notLowPercent(const RunState& run) { return (run.runFlags & (0x4 | 0x80)) == 0; }
bool arenaWanted(const RunState& run) { return (run.runFlags & 0x40) == 0; }
bool allZones(const RunState& run) { return run.allZonesMode; }
bool pawnbrokerWanted(const RunState& run) { return (run.runFlags & 0x20) == 0; }

// The order of the rows is the order of the random draws, so moving a row changes the numbers that
// later draws receive.
constexpr std::array<SpecialRoom, 8> kSpecialRooms{{
    {kShrinerPoint, u"Placed Shriner on ", always},
    {kBloodShopPoint, u"Placed Blood Shop on ", notLowPercent},
    {kGlassShopPoint, u"Placed Glass Shop on ", always},
    {kFoodShopPoint, u"Placed Food Shop on ", notLowPercent},
    {kArenaPoint, u"Placed Arena on ", arenaWanted},
    {kTransmogrifierPoint, u"Placed Transmogrifier on ", allZones},
    {kConjurerPoint, u"Placed Conjurer on ", always},
    {kPawnbrokerPoint, u"Placed Pawnbroker on ", pawnbrokerWanted},
}};

// Draws again until the level reports the point free. There are 3 x 5 = 15 candidates, but just
// (1, 1) and (2, 1) for the blood shop in all-zones mode, where the fixed depth takes no random
// number.
Point drawSpecialRoomPoint(SpecialRoomPoint which) {
    const bool bloodShopOnFirstZone = which == kBloodShopPoint && runState().allZonesMode;
    SearchBound bound(u"special room point", specialRoomDrawLimit());
    for (;;) {
        bound.Try();
        const int32_t floor = RandomIntInRange(1, bloodShopOnFirstZone ? 2 : 3);
        const int32_t depth = bloodShopOnFirstZone ? 1 : RandomIntInRange(1, 5);
        if (Level::IsSpecialRoomPointFree(floor, depth)) return Point(floor, depth);
    }
}

void assignSpecialRooms() {
    RunState& run = runState();
    std::array<Point, 8>& points = levelState().specialRoomPoints;
    for (const SpecialRoom& room : kSpecialRooms) {
        Point& point = points[static_cast<size_t>(room.point)];
        // (-1, -1) marks a point not yet drawn. One that is already set is kept, so a retry spends
        // no new draws on it.
        if (point.x != -1 || point.y != -1 || !room.wanted(run)) continue;
        point = drawSpecialRoomPoint(room.point);
        if (room.point == kArenaPoint) run.arenaKind = RandomIntInRange(0, 2);
    }
}

// Every trapdoor becomes a spike trap at its place, in trap-list order.
void replaceTrapdoors() {
    // Works on a copy of the list, since the loop creates and kills traps as it goes.
    for (const Ref<Trap>& trap : levelLists().traps.ToArray()) {
        if (trap->kind != kTrapDoor) continue;
        New<SpikeTrap>()->New(trap->x, trap->y);
        trap->Die();
    }
}

bool runZoneBuilder() {
    switch (runState().currentZone) {
        case 5:
            return builders.zone5(false);
        case 4:
            return builders.zone4(false);
        case 3:
            return builders.zone3();
        case 2:
            return builders.zone2();
        default:
            return CreateMapZone1();
    }
}

bool trapdoorsDisabled() {
    const RunState& run = runState();
    return run.bossSkipLevel || (run.hardMode && GetHardModeNode()->GetAttributeBool(u"disableTrapdoors"));
}

// Rings the start with a 7 x 7 square of walls centred on (0, 0). The two columns take the
// corners, so the rows run from -2 to 2 and each of the 7 + 7 + 5 + 5 = 24 cells is set once.
void sealStartRoom() {
    populationSteps().placeStartEnemies();
    levelState().minibossTiles.clear();
    const int32_t type = runState().currentDepth > 2 ? kTileCatacombWall : kTileStoneWall;
    for (int32_t y = -3; y <= 3; ++y) Level::SetSealWallAt(-3, y, type);
    for (int32_t y = -3; y <= 3; ++y) Level::SetSealWallAt(3, y, type);
    for (int32_t x = -2; x <= 2; ++x) Level::SetSealWallAt(x, -3, type);
    for (int32_t x = -2; x <= 2; ++x) Level::SetSealWallAt(x, 3, type);
}

void finishGeneratedMap() {
    RunState& run = runState();
    if (trapdoorsDisabled()) replaceTrapdoors();
    if (run.presetStartEnemies.Length() > 0) sealStartRoom();
    // The carried list becomes the type ids of this map's minibosses, one entry for each, so two
    // of a kind appear twice. By now sealStartRoom has placed its enemies.
    run.carriedEnemies.Clear();
    levelLists().enemies.ForEach([&](const Ref<Enemy>& enemy) {
        if (enemy->miniboss) run.carriedEnemies.Push(enemy->typeId);
    });
}

// One attempt; true when a map is done.
bool attempt(const LevelObject* levelObject) {
    clearFloorLists();
    assignSpecialRooms();
    // A given description is accepted as it stands: neither the passability walk nor
    // finishGeneratedMap runs on it.
    if (levelObject) {
        InitNewMap();
        LevelObject::BuildMap(*levelObject);
        CreateIndestructibleBorder();
        return true;
    }
    if (runState().runMode51) {
        CreateSarcophagusMap();
        return true;
    }
    if (!runZoneBuilder()) return false;
    // Zone 4 gives up its trapdoors whatever the run's flags say; elsewhere trapdoorsDisabled
    // decides.
    if (runState().currentZone == 4) replaceTrapdoors();
    if (!IsLayoutPassable()) {
        constexpr std::u16string_view diagnostic = u"CREATEMAP: Rejected impassable layout";
        (void)diagnostic;
        return false;
    }
    // Comes after the walk, because sealStartRoom puts walls round the cell the walk starts from.
    finishGeneratedMap();
    return true;
}

// Doors count as open even when locked, and so do dirt walls: the walk asks whether a route
// exists, not whether it is free to take. A cell without a tile is closed.
bool isOpenTile(const Tile* tile) {
    if (!tile) return false;
    const int32_t t = tile->type;
    return (t >= 0 && t <= 24) || t == kTileDirtWall || t == kTileCorridorDirt || t == kTileDoor ||
           t == kTileLockedDoor || t == kTileMetalDoor || t == kTileWiredDoor;
}

struct Exit {
    Point position;
    Point destination;
};

// The level's exits in map order, read once for a walk.
std::vector<Exit> levelExits() {
    std::vector<Exit> exits;
    levelState().exitMap.ForEachUntil([&exits](const Point& position, const Point& destination) {
        exits.push_back({position, destination});
        return false;
    });
    return exits;
}

// The cells whose first exit (as FindExitDestination finds it) leads somewhere.
std::vector<Point> cellsLeadingOut(const std::vector<Exit>& exits) {
    std::vector<Point> cells;
    for (size_t i = 0; i < exits.size(); ++i) {
        const Point& at = exits[i].position;
        // A later exit at the same cell is ignored even when the first leads nowhere: with
        // destination x of -4 and then 2 at (5, 3), the cell is left out.
        const auto firstAt = [&at](const Exit& e) { return e.position.x == at.x && e.position.y == at.y; };
        if (exits[i].destination.x != -4 &&
            std::find_if(exits.begin(), exits.end(), firstAt) == exits.begin() + i)
            cells.push_back(at);
    }
    return cells;
}

bool isAmong(const std::vector<Point>& cells, const Point& cell) {
    return std::any_of(cells.begin(), cells.end(),
                       [&cell](const Point& c) { return c.x == cell.x && c.y == cell.y; });
}

// A cell waiting in the walk, by its distance to the nearest cell leading out.
struct Waiting {
    int32_t distance;
    Point cell;
    // Used with std::greater, this puts the smallest distance at the front of the heap.
    bool operator>(const Waiting& o) const { return distance > o.distance; }
};

int32_t distanceToNearest(const std::vector<Point>& cells, const Point& from) {
    int32_t nearest = INT32_MAX;
    for (const Point& c : cells) {
        // The walk steps along one axis at a time, so distance is |dx| + |dy|: from (1, 2) to (4,
        // -2) it is 3 + 4 = 7. The 64-bit terms keep far cells from overflowing.
        const int64_t d = std::abs(int64_t{c.x} - from.x) + std::abs(int64_t{c.y} - from.y);
        nearest = static_cast<int32_t>(std::min<int64_t>(nearest, d));
    }
    return nearest;
}

// The cells a trap or a shrine stands on: the walk does not pass them.
MarkedCells blockedCells() {
    MarkedCells blocked;
    const LevelLists& lists = levelLists();
    lists.traps.ForEachReadOnly([&blocked](const Trap& trap) { blocked.Mark(trap.x, trap.y); });
    lists.shrines.ForEachReadOnly([&blocked](const Entity& shrine) { blocked.Mark(shrine.x, shrine.y); });
    return blocked;
}

// The first match wins: a wire floor at the start shows w rather than s, and an exit on a door
// tile shows e. A metal door with a link prints as floor, one without as a door.
char16_t dumpCell(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    if (!tile) return u' ';
    const int32_t t = tile->type;
    if (t == kTileWireFloor) return u'w';
    if (x == 0 && y == 0) return u's';
    if (GetExitDestination(x, y)->x != -4) return u'e';
    if ((t >= 0 && t <= 24) || (t == kTileMetalDoor && tile->HasLink())) return u'.';
    if (t == kTileDoor || t == kTileLockedDoor || t == kTileWiredDoor || t == kTileMetalDoor) return u'\\';
    if (tile->IsOrdinaryWall(false, false, false)) return t == kTileBorder ? u'X' : u'#';
    return u'?';
}
}  // namespace

ZoneBuilders& zoneBuilders() { return builders; }
void ResetZoneBuilders() { builders = kDefaultBuilders; }

int64_t& createMapAttemptLimit() {
    static int64_t limit = kCreateMapAttemptLimit;
    return limit;
}

int64_t& specialRoomDrawLimit() {
    static int64_t limit = kSpecialRoomDrawLimit;
    return limit;
}

void CreateMap(const LevelObject* levelObject) {
    // Try is called before each attempt, the first included. A given description succeeds at once;
    // otherwise the loop runs until a map is accepted.
    SearchBound bound(u"CreateMap attempts", createMapAttemptLimit());
    for (bound.Try(); !attempt(levelObject); bound.Try()) levelObject = nullptr;
}

void CreateMapDefault() { CreateMap(nullptr); }

bool IsLayoutPassable() {
    // Passable when a cell leading out lies beside a cell reached from the start over open tiles
    // free of traps and shrines. The answer does not depend on the order the cells are reached
    // in: the walk takes the waiting cell nearest to a way out first, and so meets one after a
    // small part of most floors.
    const std::vector<Point> ways = cellsLeadingOut(levelExits());
    if (ways.empty()) return false;
    const TileMap& map = levelState().tileMap;
    const MarkedCells blocked = blockedCells();
    MarkedCells visited;
    std::vector<Waiting> waiting{{0, Point(0, 0)}};
    // The start's own tile is not checked, and as it is already marked, an exit on (0, 0) itself
    // does not count as reached.
    visited.Mark(0, 0);
    static constexpr int32_t kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    while (!waiting.empty()) {
        std::pop_heap(waiting.begin(), waiting.end(), std::greater<>());
        const Point p = waiting.back().cell;
        waiting.pop_back();
        for (const auto& step : kSteps) {
            const Point n(p.x + step[0], p.y + step[1]);
            if (visited.IsMarked(n.x, n.y)) continue;
            // Tested before the tile, so a way out may itself be closed or blocked, as long as a
            // reached cell lies next to it.
            if (isAmong(ways, n)) return true;
            if (!isOpenTile(map.Get(n.x, n.y)) || blocked.IsMarked(n.x, n.y)) continue;
            // Marking a cell when it is queued, not when it is taken out, keeps it from waiting
            // twice.
            visited.Mark(n.x, n.y);
            waiting.push_back({distanceToNearest(ways, n), n});
            std::push_heap(waiting.begin(), waiting.end(), std::greater<>());
        }
    }
    return false;
}

// The first line is a heading, so a result of one line means that nothing was found.
std::vector<String> CheckMapConsistency() {
    const RunState& run = runState();
    std::vector<String> lines{u"Checking map consistency for seed " + fromInt(run.runSeed) + u" z " +
                              fromInt(run.currentZone) + u" l " + fromInt(run.currentLevel)};
    levelLists().traps.ForEach([&](const Ref<Trap>& trap) {
        // Relies on the kinds from bounce to speed-up being a continuous range of values; the bomb
        // trap is named apart.
        const bool checked =
            (trap->kind >= kTrapBounce && trap->kind <= kTrapSpeedUp) || trap->kind == kTrapBomb;
        if (checked && IsWallAt(trap->x, trap->y, false))
            lines.push_back(u"MAP INCONSISTENCY: Trap type " + fromInt(trap->kind) + u" inside wall at " +
                            Point(trap->x, trap->y).ToString());
    });
    itemLists().levelItems.ForEach([&](const Ref<Item>& item) {
        if (IsWallAt(item->x, item->y, false))
            lines.push_back(u"MAP INCONSISTENCY: Item " + item->name + u" inside wall at " +
                            Point(item->x, item->y).ToString());
    });
    levelLists().enemies.ForEach([&](const Ref<Enemy>& enemy) {
        if (enemy->name != u"spider" && IsWallAt(enemy->x, enemy->y, false))
            lines.push_back(u"MAP INCONSISTENCY: Enemy " + enemy->name + u" inside wall at " +
                            Point(enemy->x, enemy->y).ToString());
    });
    return lines;
}

std::vector<String> DumpMap() {
    // The limits start inverted, so the first tile counted sets both. Tiles beyond 100 cells are
    // left out; with none left, minY 100 exceeds maxY -100 and just the two marker lines remain.
    // Tiles from (-3, -3) to (3, 3) give 7 rows of 7 characters after the prefix.
    int32_t minX = 100, minY = 100, maxX = -100, maxY = -100;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->x < -100 || tile->x > 100 || tile->y < -100 || tile->y > 100) return;
        minX = std::min(minX, tile->x), maxX = std::max(maxX, tile->x);
        minY = std::min(minY, tile->y), maxY = std::max(maxY, tile->y);
    });
    std::vector<String> lines{u"DUMPMAP:  ****** Start ******"};
    for (int32_t y = minY; y <= maxY; ++y) {
        String row;
        for (int32_t x = minX; x <= maxX; ++x) row += dumpCell(x, y);
        lines.push_back(u"DUMPMAP:  " + row);
    }
    lines.push_back(u"DUMPMAP:  ******* End *******");
    return lines;
}

}  // namespace ossar
