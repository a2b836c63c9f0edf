/*
 * Builds the special room of a floor at fixed coordinates and links it to the ordinary map.
 * ProcessSpecialRooms looks for a kind whose recorded point matches the current floor and hands it
 * to AddSpecialRoom. That function first cracks a wall in the map as the way in, then carves and
 * lights the room, lays a rune that leads back to the wall, and lets FillSpecialRoom stock it. The
 * link passes through the run state, which holds the return point and the entry cell, so the wall
 * must be chosen before the rune is made.
 */
#include "levellib/population/SpecialRooms.h"

#include <array>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/SearchBound.h"
#include "levellib/population/WallCells.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {

namespace {
constexpr int32_t kRoomX = -200;
constexpr int32_t kRoomY = -200;
constexpr int32_t kRoomKind = 10;
constexpr int32_t kRoomWallType = kTileDirtWall;
// The wall search draws until it meets a wall that is known to exist; this only guards the loop.
constexpr int64_t kCrackedWallSearchLimit = 10'000'000;

// The far walls stand at the corner plus w and h: a room of 6 by 9 at (-200, -200) reaches x -194
// and y -191. The torch cells are absolute, so a change of size needs a matching torch list.
struct Layout {
    int32_t w;
    int32_t h;
    std::array<Point, 8> torches;
    // The entry is stored in the run and the rune is a tile in the room. They share a cell except
    // in the transmogrifier's room and the arena, where the rune lies one row further on.
    Point entry;
    Point rune;
};

const std::array<Point, 8> kTallTorches{Point(-199, -200), Point(-195, -200), Point(-199, -191),
                                        Point(-195, -191), Point(-200, -198), Point(-194, -198),
                                        Point(-200, -194), Point(-194, -194)};
const std::array<Point, 8> kShopTorches{Point(-199, -200), Point(-195, -200), Point(-199, -192),
                                        Point(-195, -192), Point(-200, -198), Point(-194, -198),
                                        Point(-200, -194), Point(-194, -194)};
const std::array<Point, 8> kFoodTorches{Point(-198, -200), Point(-194, -200), Point(-198, -190),
                                        Point(-194, -190), Point(-200, -197), Point(-192, -197),
                                        Point(-200, -193), Point(-192, -193)};

Layout layoutOf(int32_t kind) {
    switch (kind) {
        case kSpecialTransmogrifier:
            return {6, 9, kTallTorches, Point(-197, -193), Point(-197, -192)};
        case kSpecialArena:
            return {6, 8, kShopTorches, Point(-197, -195), Point(-197, -194)};
        case kSpecialBloodShop:
        case kSpecialGlassShop:
            return {6, 8, kShopTorches, Point(-197, -194), Point(-197, -194)};
        case kSpecialFoodShop:
            return {8, 10, kFoodTorches, Point(-196, -193), Point(-196, -193)};
        // Covers the conjurer, the shriner and the pawnbroker.
        default:
            return {6, 9, kTallTorches, Point(-197, -193), Point(-197, -193)};
    }
}

bool isDirtWall(const Tile& tile) {
    return tile.IsOrdinaryWall(true, false, false) && tile.digResistance <= 1;
}

// Diagonal neighbours do not count, so a wall that touches floor only at a corner is refused.
bool besideFloor(const Point& p) {
    return Level::IsFloorAt(p.x - 1, p.y) || Level::IsFloorAt(p.x + 1, p.y) ||
           Level::IsFloorAt(p.x, p.y - 1) || Level::IsFloorAt(p.x, p.y + 1);
}

// Must be true before drawEntranceWall is called, whose loop ends normally only on such a wall.
bool anyBesideFloor(const std::vector<Point>& walls) {
    for (const Point& p : walls)
        if (besideFloor(p)) return true;
    return false;
}

Point drawEntranceWall(const std::vector<Point>& walls) {
    SearchBound bound(u"AddCrackedWallForSpecialRoom", kCrackedWallSearchLimit);
    const int32_t last = static_cast<int32_t>(walls.size()) - 1;
    // Draws from all the walls and rejects those away from floor, which gives each suitable wall
    // the same chance. The number of draws therefore varies from floor to floor.
    for (;;) {
        bound.Try();
        const Point& p = walls[static_cast<size_t>(RandomIntInRange(0, last))];
        if (besideFloor(p)) return p;
    }
}

void dressEntranceWall(Tile& wall, int32_t kind) {
    wall.SetDestroyTrigger(SpecialRoomWallTrigger(kind));
    // The arena, the conjurer and the shriner have no image of their own here, so their wall keeps
    // its look apart from the crack.
    if (kind == kSpecialTransmogrifier || kind == kSpecialBloodShop || kind == kSpecialGlassShop)
        wall.SetStoneWallImage();
    else if (kind == kSpecialFoodShop || kind == kSpecialPawnbroker)
        wall.SetCatacombWallImage();
    wall.MakeCracked();
}

// Discards its text, so the calls merely mark the stages.
void log(const char16_t* text) { (void)text; }
}  // namespace

int32_t SpecialRoomWallTrigger(int32_t kind) {
    static constexpr std::array<int32_t, 9> kTriggers{0, 10, 19, 21, 22, 23, 35, 36, 37};
    // Kinds count from 1 and entry 0 is filler: kind 5 gives trigger 23, while 0 or 9 gives 0.
    return kind >= 1 && kind <= 8 ? kTriggers[static_cast<size_t>(kind)] : 0;
}

int32_t SpecialRoomPointIndex(int32_t kind) {
    // The run keeps the points in the order Shriner, Blood Shop, Glass Shop, Food Shop, Arena,
    // Transmogrifier, Conjurer, Pawnbroker.
    static constexpr std::array<int32_t, 9> kIndex{-1, 5, 4, 1, 2, 3, 6, 0, 7};
    // Kind 7, for example, finds its point at index 0. The -1 for an unknown kind must not be used
    // as an index.
    return kind >= 1 && kind <= 8 ? kIndex[static_cast<size_t>(kind)] : -1;
}

void ProcessSpecialRooms() {
    log(u"Processing special rooms");
    const RunState& run = runState();
    for (int32_t kind = kSpecialTransmogrifier; kind <= kSpecialPawnbroker; ++kind) {
        const Point& floor = levelState().specialRoomPoints[static_cast<size_t>(SpecialRoomPointIndex(kind))];
        // A point holds the floor number in x and the depth in y: (3, 2) means floor 3 of depth 2.
        if (floor.y == run.currentDepth && floor.x == run.currentLevel) {
            AddSpecialRoom(kind, true);
            // One room per floor, since they would share the same coordinates; if two kinds name
            // the same floor, the lower one wins.
            break;
        }
    }
    log(u"Done processing special rooms");
}

void AddCrackedWallForSpecialRoom(int32_t kind) {
    log(u"Adding cracked wall...");
    const std::vector<Point> walls = CollectWallCells(isDirtWall);
    // Leaves the map and the return point as they were when no wall touches floor. AddSpecialRoom
    // carries on and builds the room all the same.
    if (!anyBesideFloor(walls)) return;
    const Point p = drawEntranceWall(walls);
    dressEntranceWall(*Level::GetTileAt(p.x, p.y), kind);
    // The rune of the room leads to this very cell, where the cracked wall stood.
    runState().specialRoomReturn = p;
    log(u"Finished adding cracked wall");
}

void AddSpecialRoom(int32_t kind, bool addCrackedWall) {
    log(u"Adding special room");
    // Comes before the carving so that the room's own dirt walls cannot be drawn as the entrance.
    // Without this step the rune uses the return point already held by the run.
    if (addCrackedWall) AddCrackedWallForSpecialRoom(kind);
    LevelState& level = levelState();
    // Spans -1000 to 1000 both ways, which takes in the room at (-200, -200) far from the ordinary
    // map.
    level.roomArea = Rect(-1000, -1000, 2000, 2000);
    level.roomAreaMisses = 0;
    const Layout layout = layoutOf(kind);
    CreateRoomAt(kRoomX, kRoomY, layout.w, layout.h, kRoomKind, kRoomWallType, 0, true);
    for (const Point& torch : layout.torches)
        if (Tile* tile = Level::GetTileAt(torch.x, torch.y)) tile->AddTorch();
    RunState& run = runState();
    run.specialRoomEntry = layout.entry;
    New<TravelRune>()->New(layout.rune.x, layout.rune.y, run.specialRoomReturn.x, run.specialRoomReturn.y,
                           kind);
    // Comes after the carving, because the contents set triggers and images on the new tiles.
    FillSpecialRoom(kind);
    log(u"Finished adding special room");
}

}  // namespace ossar
