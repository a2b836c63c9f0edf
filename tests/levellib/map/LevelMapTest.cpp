/*
 * Checks the map layer on small floors drawn from text: tile queries, room checks, exits, bounds,
 * occupancy, teardown and random picks. A test usually draws a floor, adjusts single tiles or
 * entities and then asks the static Level functions about cells. These functions work on shared
 * state reached through levelState() and levelLists(), so a test that changes a limit outside the
 * map has to put it back itself. Tile and entity references are often held across a change, so
 * that an object can still be inspected after it has left the map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Thing.h"
#include "levellib/game/Audio.h"
#include "levellib/map/Level.h"
#include "levellib/map/SearchBound.h"
#include "levellib/map/TileMap.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/SpikeTrap.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class LevelMapTest : public test::LevelTest {};

TEST_F(LevelMapTest, FloorPictureRoundTripWithRoomsAndPlayer) {
    const std::vector<std::string> picture = {"#####  ", "#.@.#  ", "#...+,,", "#####  "};
    // The first character of the picture lands on (10, -3), with x growing to the right and y
    // growing downwards, so the '@' in column 2 of row 1 is the player at (12, -2).
    const test::Floor floor = DrawFloor(picture, 10, -3);
    EXPECT_EQ(test::PictureOf(10, -3, 7, 4), picture);
    ASSERT_EQ(floor.rooms.size(), 1u);
    const Rect& room = floor.rooms[0];
    // The room is 5 by 4 cells including its walls, yet w and h are 4 and 3: a Rect's far edge is
    // x + w and y + h, and both edges belong to it.
    EXPECT_EQ(std::make_tuple(room.x, room.y, room.w, room.h), std::make_tuple(10, -3, 4, 3));
    ASSERT_NE(floor.player, nullptr);
    EXPECT_EQ(std::make_pair(floor.player->x, floor.player->y), std::make_pair(12, -2));
    EXPECT_EQ(DistanceToClosestPlayer(12, -2, false), 0.0f);
}

TEST_F(LevelMapTest, QueriesOnASmallMap) {
    DrawFloor({"#+.MM>~t", ",..     "});
    // Both metal doors keep type 111. The open beat alone moves this one from the door column of
    // the table to the floor column.
    Level::GetTileAt(4, 0)->doorOpenBeat = 3;  // linked metal door
    // A tile of type -1 exists in the map but must answer every query in the table like a missing
    // one.
    test::PutTile(3, 1, -1);
    struct Row {
        int32_t x, y;
        bool empty, floor, door, stairs, liquid;
        int32_t type;
    };
    const Row rows[] = {
        {9, 9, true, false, false, false, false, -1},    // missing
        {3, 1, true, false, false, false, false, -1},    // type -1
        {0, 0, false, false, false, false, false, 100},  // wall
        {1, 0, false, false, true, false, false, 103},   // door
        {2, 0, false, true, false, false, false, 0},     // floor
        {3, 0, false, false, true, false, false, 111},   // closed metal door
        {4, 0, false, true, false, false, false, 111},   // linked metal door
        {5, 0, false, true, false, true, false, 2},      // stairs
        {6, 0, false, true, false, false, true, 4},      // water
        {7, 0, false, true, false, false, true, 8},      // tar
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "(" << r.x << ", " << r.y << ")");
        EXPECT_EQ(Level::IsEmptyAt(r.x, r.y), r.empty);
        EXPECT_EQ(Level::IsFloorAt(r.x, r.y), r.floor);
        EXPECT_EQ(Level::IsDoorAt(r.x, r.y), r.door);
        EXPECT_EQ(Level::IsStairsAt(r.x, r.y), r.stairs);
        EXPECT_EQ(Level::IsLiquidAt(r.x, r.y), r.liquid);
        EXPECT_EQ(Level::GetTileTypeAt(r.x, r.y), r.type);
    }
    EXPECT_EQ(Level::GetTileAt(9, 9), nullptr);
    EXPECT_TRUE(Level::IsNextToDoor(4, 1));  // below the linked metal door
    EXPECT_TRUE(Level::IsNextToDoor(1, 1));  // beside corridor floor and below a door
    EXPECT_TRUE(Level::HasNeighbourOfType(8, 0, 8));
    // Nothing exists around (9, 9), and a missing tile reads as type -1, so a search for -1 finds
    // a neighbour.
    EXPECT_TRUE(Level::HasNeighbourOfType(9, 9, -1));
    EXPECT_TRUE(Level::IsNextToFloor(3, 1));
    EXPECT_FALSE(Level::IsNextToFloor(9, 9));
}

TEST_F(LevelMapTest, RoomAreaFree) {
    DrawFloor({"#    ", "     ", "     "});
    EXPECT_TRUE(Level::IsRoomAreaFree(Rect(0, 0, 3, 2)));     // wall on the edge
    // This area spans x from -1 to 2 and y from -1 to 1, which puts the wall at (0, 0) inside it.
    // In the area above, the same wall was a corner.
    EXPECT_FALSE(Level::IsRoomAreaFree(Rect(-1, -1, 3, 2)));  // the same wall inside
    test::PutTile(2, 1, kTileCorridorDirt);
    EXPECT_FALSE(Level::IsRoomAreaFree(Rect(1, 0, 3, 2)));
    // Size 0 by 0 still covers the one cell (2, 1), which is an edge cell. A wall would pass
    // there, but corridor dirt does not.
    EXPECT_FALSE(Level::IsRoomAreaFree(Rect(2, 1, 0, 0)));  // a 101 is never fine
    // A size of -1 puts the far edge before the near one, so there is no cell to check and the
    // area counts as free.
    EXPECT_TRUE(Level::IsRoomAreaFree(Rect(0, 0, -1, 5)));
    EXPECT_TRUE(Level::IsRoomAreaFree(Rect(0, 0, 5, -1)));
}

TEST_F(LevelMapTest, ExitMapKeepsOneKeyBecauseItsOrderSeesEveryPointAsEqual) {
    Level::AddExit(1, 2, -3, 1);
    // The order finds the existing entry for any point, so this call replaces the destination with
    // (-9, 7) but keeps the first key, (1, 2).
    Level::AddExit(3, 4, -9, 7);
    EXPECT_EQ(levelState().exitMap.Count(), 1);
    EXPECT_EQ(GetExitDestination(1, 2)->x, -9);
    EXPECT_EQ(GetExitDestination(1, 2)->y, 7);
    // GetExitDestination also compares the coordinates of the key, and answers (-4, -4) when they
    // differ. FindExitDestination returns null in that case.
    EXPECT_EQ(std::make_pair(GetExitDestination(3, 4)->x, GetExitDestination(3, 4)->y),
              std::make_pair(-4, -4));
    ASSERT_NE(FindExitDestination(1, 2), nullptr);
    EXPECT_EQ(std::make_pair(FindExitDestination(1, 2)->x, FindExitDestination(1, 2)->y),
              std::make_pair(-9, 7));
    EXPECT_EQ(FindExitDestination(3, 4), nullptr);
    EXPECT_EQ(Level::GetExitAt(3, 4)->x, -9);  // found through the order
    EXPECT_EQ(Level::GetNextLevelExit(), nullptr);
    // Destination (-6, -6) is what makes the entry a next-level exit. The result is the exit's own
    // position, still the first key (1, 2) and not (8, 8).
    Level::AddExit(8, 8, -6, -6);
    ASSERT_NE(Level::GetNextLevelExit(), nullptr);
    EXPECT_EQ(Level::GetNextLevelExit()->x, 1);
    EXPECT_TRUE(IsSpecialExitAt(1, 2));
    // Removal goes through the same order, so naming the unrelated point (5, 5) removes the only
    // entry.
    Level::RemoveExitAt(5, 5);
    EXPECT_EQ(levelState().exitMap.Count(), 0);
    EXPECT_FALSE(IsSpecialExitAt(1, 2));
    // Destinations -5 and -6 are special and their neighbours -4 and -7 are not, which fixes both
    // ends of the range. The query at (2, 2) stays false because the key is (1, 2).
    for (const auto& [destination, special] : {std::pair{-5, true}, {-6, true}, {-4, false}, {-7, false}}) {
        Level::AddExit(1, 2, destination, 0);
        EXPECT_EQ(IsSpecialExitAt(1, 2), special) << destination;
        EXPECT_FALSE(IsSpecialExitAt(2, 2)) << destination;
    }
}

TEST_F(LevelMapTest, PointOperations) {
    EXPECT_EQ(Point(3, -7).ToString(), u"(3, -7)");
    // The offset from the centre is (1, 0) and becomes (0, -1), a quarter turn, which gives (5,
    // 4).
    const Ref<Point> turned = Point(6, 5).RotateAround(Point(5, 5));
    EXPECT_EQ(std::make_pair(turned->x, turned->y), std::make_pair(5, 4));
    EXPECT_TRUE(Point(1, 2).Add(Point(3, 4))->Equals(Point(4, 6)));
    EXPECT_TRUE(Point(1, -2).Scale(3)->Equals(Point(3, -6)));
    // Coordinates wrap on overflow: INT32_MAX + 1 must give INT32_MIN.
    EXPECT_TRUE(Point(INT32_MAX, 0).Add(Point(1, 0))->Equals(Point(INT32_MIN, 0)));
    EXPECT_EQ(Point::Add(1, 2), nullptr);
}

TEST_F(LevelMapTest, MarkersAndLabels) {
    // The six cells run from x = -2 to 3 at y = -7, so the two mark checks look at the last and
    // the first of them.
    DrawFloor({"......"}, -2, -7);
    Level::MarkBossStageTiles();
    EXPECT_TRUE(Level::GetTileAt(3, -7)->carriedFlag);
    Level::SetBossStageMark(false);
    EXPECT_FALSE(Level::GetTileAt(-2, -7)->carriedFlag);
    Level::SetTileMarkAt(50, 50, true);  // no tile: nothing
    Level::GetTileAt(0, -7)->labelText = u"hi";
    EXPECT_EQ(Level::GetTileLabelAt(0, -7), u"hi");
    // There is no tile at (0, 0), and the label query answers with an empty text instead of
    // failing.
    EXPECT_EQ(Level::GetTileLabelAt(0, 0), u"");
    Level::GetTileAt(1, -7)->cracked = true;
    // The cell (0, -6) touches the cracked tile (1, -7) only diagonally, and that counts. The
    // cracked tile is not its own neighbour, as the next check shows.
    EXPECT_TRUE(Level::IsNextToCrackedWall(0, -6));
    EXPECT_FALSE(Level::IsNextToCrackedWall(1, -7));
}

// The one occupancy rule on a row of cells: wall tiles and colliding entities count, the border
// only without skipBorder (an entity on it always), dead players and deleted entities never.
TEST_F(LevelMapTest, OneOccupancyRuleForTilesAndEntities) {
    DrawFloor({"#B.......@"});  // a living player at 9
    // The fields are set before Entity::New runs, so the entity already has its final state when
    // it is registered. The returned reference lets a caller delete it or change it later.
    auto entityAt = [](int32_t x, auto&& prepare) {
        Ref<Thing> thing = New<Thing>();
        thing->x = x;
        thing->collides = true;
        prepare(*thing);
        thing->Entity::New();
        return thing;
    };
    entityAt(2, [](Thing&) {});                                          // a colliding entity (shrine, chest)
    entityAt(3, [](Thing& t) { t.collides = false; });                   // a hidden enemy
    entityAt(4, [](Thing& t) { t.blocks = true, t.collides = false; });  // blocks alone is read by nothing
    entityAt(5, [](Thing& t) { t.isPlayer = t.markedToDie = true; });    // a dead player
    entityAt(6, [](Thing&) {})->Delete();
    // Kept in a variable because the end of the test makes this entity stop colliding, to see the
    // border on its own.
    const Ref<Thing> onBorder = entityAt(1, [](Thing&) {});
    entityAt(7, [](Thing& t) { t.markedToDie = true; });
    entityAt(8, [](Thing& t) { t.outOfPlay = true; });
    struct Row {
        int32_t x;
        bool solid, solidSkippingBorder, blockedSkippingMarked, blockedSkippingOutOfPlay;
    };
    // Cells 7 and 8 tell the two skip flags apart: the entity marked to die disappears only for
    // the first flag of IsBlockedAt, and the one out of play only for the last. The living player
    // in cell 9 is not solid under any of them.
    const Row rows[] = {
        {0, true, true, true, true},     {1, true, true, true, true},     {2, true, true, true, true},
        {3, false, false, false, false}, {4, false, false, false, false}, {5, false, false, false, false},
        {6, false, false, false, false}, {7, true, true, false, true},    {8, true, true, true, false},
        {9, false, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_EQ(Level::IsSolidEntityAt(r.x, 0, false), r.solid);
        EXPECT_EQ(Level::IsSolidEntityAt(r.x, 0, true), r.solidSkippingBorder);
        EXPECT_EQ(Level::IsBlockedAt(r.x, 0, false, false, false, false, false), r.solid);
        EXPECT_EQ(Level::IsBlockedAt(r.x, 0, true, false, false, false, false), r.blockedSkippingMarked);
        EXPECT_EQ(Level::IsBlockedAt(r.x, 0, false, false, false, false, true), r.blockedSkippingOutOfPlay);
    }
    // Without the entity on it, the border counts only when it is not skipped.
    onBorder->collides = false;
    EXPECT_TRUE(Level::IsSolidEntityAt(1, 0, false));
    EXPECT_FALSE(Level::IsSolidEntityAt(1, 0, true));
    // The second flag of IsBlockedAt skips the border, matching the skipBorder argument of
    // IsSolidEntityAt.
    EXPECT_FALSE(Level::IsBlockedAt(1, 0, false, true, false, false, false));
}

TEST_F(LevelMapTest, SolidEntitiesAndBlocking) {
    DrawFloor({"B..", "..."});
    Ref<Bat> bat = New<Bat>();
    bat->x = 1;
    // With x = 1 and width 2 the bat covers (1, 0) and (2, 0), so the cell to the right of its own
    // position is solid while the row below stays free.
    bat->width = 2;
    bat->Enemy::New();
    EXPECT_TRUE(Level::IsSolidEntityAt(2, 0, false));
    EXPECT_FALSE(Level::IsSolidEntityAt(1, 1, false));
    // The third flag decides how a cell without a tile counts: blocked when it is set, free when
    // it is not.
    EXPECT_TRUE(Level::IsBlockedAt(9, 9, false, false, true, false, false));
    EXPECT_FALSE(Level::IsBlockedAt(9, 9, false, false, false, false, false));
    // A marked enemy keeps blocking its cells until it is removed, unless the caller asks to skip
    // marked ones.
    bat->markedToDie = true;
    EXPECT_FALSE(Level::IsBlockedAt(1, 0, true, false, false, false, false));
    EXPECT_TRUE(Level::IsBlockedAt(1, 0, false, false, false, false, false));
    EXPECT_TRUE(Level::IsSpecialRoomPointFree(3, 3));
    EXPECT_FALSE(Level::IsSpecialRoomPointFree(-1, 3));
    EXPECT_TRUE(Level::IsSpecialRoomPointFree(0, 0));  // unset special-room points are (-1, -1)
    levelState().specialRoomPoints[2] = Point(1, 4);
    EXPECT_FALSE(Level::IsSpecialRoomPointFree(1, 4));
}

// A cell is hot when y * p - x * q is at most 0, so the origin, which gives exactly 0, is hot. The
// products need double precision: 3 * 0.1f and 0.3f differ by only about 7e-9, which a
// single-precision product would round away.
TEST_F(LevelMapTest, HotSideIsComputedExactly) {
    LevelState& state = levelState();
    state.hotSideP = 0.1f;
    state.hotSideQ = 0.3f;
    // y * p - x * q with p and q as stored singles: 3 * 0.1f - 1 * 0.3f is slightly positive.
    EXPECT_EQ(Level::IsHotSideAt(1, 3), 3.0 * 0.1f - 1.0 * 0.3f <= 0.0);
    EXPECT_TRUE(Level::IsHotSideAt(0, 0));
    EXPECT_TRUE(Level::IsHotSideAt(1, 0));
    EXPECT_FALSE(Level::IsHotSideAt(0, 1));
    // The first call asks for a cold cell and the second for a hot one, so each variant function
    // is checked on one side only.
    EXPECT_EQ(Level::GetHotColdVariantA(0, 1), 206);
    EXPECT_EQ(Level::GetHotColdVariantB(0, 0), 211);
}

TEST_F(LevelMapTest, BoundsAndLightValues) {
    DrawFloor({"..", ".."}, -100, 5);
    test::PutTile(3, 9, kTileFloor);
    Level::ComputeMapBounds();
    const MapBounds& b = levelState().mapBounds;
    EXPECT_EQ(std::make_tuple(b.minX, b.minY, b.maxX, b.maxY), std::make_tuple(-100, 5, 3, 9));
    // The second pair of minimums ignores coordinates below -99. The column at -100 is therefore
    // left out and minX2 is -99, while y is not affected.
    EXPECT_EQ(std::make_tuple(b.minX2, b.minY2), std::make_tuple(-99, 5));
    EXPECT_EQ(Level::GetLightValueAt(4, 9, 0), 0.0f);
    EXPECT_EQ(Level::GetLightValueAt(3, 9, 0), 0.0f);  // no grid yet
    // The grid covers the bounds: x from -100 to 3 is 104 columns and y from 5 to 9 is 5 rows. Its
    // last element belongs to the corner cell (3, 9), and the last argument 1 selects lightGridB.
    levelState().lightGridB.assign(104 * 5, 0.0f);
    levelState().lightGridB.back() = 0.5f;
    EXPECT_EQ(Level::GetLightValueAt(3, 9, 1), 0.5f);
}

// The bounds as a visit of every tile finds them.
MapBounds boundsOfEveryTile() {
    // These starting values remain wherever no tile improves them. An empty map keeps all eight,
    // and a tile at x = 20000 raises maxX but leaves minX at 9999.
    MapBounds b{9999, 9999, -9999, -9999, 9999, 9999, -9999, -9999};
    levelState().tileMap.ForEachInPlace([&b](const Tile& tile) {
        b.minX = std::min(b.minX, tile.x);
        b.minY = std::min(b.minY, tile.y);
        b.maxX = std::max(b.maxX, tile.x);
        b.maxY = std::max(b.maxY, tile.y);
        // Only the second minimums have the -99 limit; the second maximums take every tile.
        if (tile.x >= -99) b.minX2 = std::min(b.minX2, tile.x);
        if (tile.y >= -99) b.minY2 = std::min(b.minY2, tile.y);
        b.maxX2 = std::max(b.maxX2, tile.x);
        b.maxY2 = std::max(b.maxY2, tile.y);
    });
    return b;
}

TEST_F(LevelMapTest, BoundsAreThoseOfEveryTile) {
    const std::vector<std::pair<const char*, std::vector<Point>>> floors = {
        {"empty", {}},
        {"one tile", {{3, -4}}},
        {"columns of different heights", {{0, 0}, {0, 5}, {1, -3}, {2, 8}, {2, 9}, {7, 2}}},
        {"rows above -99 in some columns", {{0, -150}, {0, -100}, {0, -99}, {1, -120}, {1, 40}, {2, -200}}},
        {"every row above -99", {{5, -150}, {6, -101}}},
        {"columns left of -99", {{-300, 4}, {-100, 2}, {-99, 7}, {4, 1}}},
        {"every column left of -99", {{-300, 4}, {-100, 2}}},
        {"beyond the starting bounds", {{20000, 30000}, {20001, 25000}}},
        {"below the starting bounds", {{-20000, -30000}, {-15000, -12000}}},
    };
    for (const auto& [name, cells] : floors) {
        // The cells of the previous case must go first, or they would widen the bounds of this
        // one.
        levelState().tileMap.Clear();
        for (const Point& cell : cells) test::PutTile(cell.x, cell.y, kTileFloor);
        Level::ComputeMapBounds();
        const MapBounds& b = levelState().mapBounds;
        const MapBounds e = boundsOfEveryTile();
        EXPECT_EQ(std::tie(b.minX, b.minY, b.maxX, b.maxY, b.minX2, b.minY2, b.maxX2, b.maxY2),
                  std::tie(e.minX, e.minY, e.maxX, e.maxY, e.minX2, e.minY2, e.maxX2, e.maxY2))
            << name;
    }
}

TEST_F(LevelMapTest, InitNewMapEmptiesTheFloor) {
    // Everything up to InitNewMap puts a non-default value into the state, so that the checks
    // afterwards prove a reset and not an untouched default.
    DrawFloor({"#.>"});
    Level::AddExit(2, 0, -3, 1);
    Level::SetMinibossWallAt(1, 0, kTileBossWall);
    New<Bat>()->Enemy::New();
    levelState().levelHasTar = levelState().conductorMode = true;
    levelState().corridorCursor = Point(1, 1);
    Level::OpenRoomArea();
    InitNewMap();
    const LevelState& state = levelState();
    EXPECT_TRUE(state.tileMap.IsEmpty());
    EXPECT_EQ(state.exitMap.Count(), 0);
    EXPECT_TRUE(state.minibossTiles.empty());
    EXPECT_EQ(std::make_tuple(state.roomArea.x, state.roomArea.y, state.roomArea.w, state.roomArea.h),
              std::make_tuple(-15, -15, 30, 30));
    EXPECT_TRUE(state.corridorCursor.Equals(Point(-10000, -10000)));
    EXPECT_FALSE(state.levelHasTar || state.conductorMode || state.minibossWallsSet);
    EXPECT_TRUE(state.newMap);
    EXPECT_TRUE(levelLists().enemies.IsEmpty());
    EXPECT_TRUE(levelLists().render.IsEmpty());
    // The beat clock is reset together with the map, so no fixed beat carries over to the next
    // floor.
    EXPECT_EQ(beatClock().fixedBeat, Audio::kNoFixedBeat);
}

// The floor's tiles die together: each live tile counts one change and leaves the render and
// light lists, a tile that died before counts nothing, and the other objects stay in order.
TEST_F(LevelMapTest, TeardownDeletesEveryTileOffTheObjectLists) {
    const test::Floor floor = DrawFloor({"#.#", ".@."});
    New<Bat>()->Enemy::New();
    Tile* torch = Level::GetTileAt(0, 0);
    torch->AddTorch();
    // This tile dies before the change counter is read but stays in the map. That is why six tiles
    // are collected below while only five changes are added.
    Level::GetTileAt(2, 1)->Die();
    Ref<Thing> keeper = New<Thing>();
    // The persistent flag lets this object outlive the teardown, whereas the bat is gone from the
    // render list afterwards.
    keeper->persistent = true;
    keeper->Entity::New();
    keeper->MakeLightSource(1.0f, 2.0f, 1.0f);
    // These references keep the tiles alive after the map lets go of them, so their flags can
    // still be read.
    std::vector<Ref<Tile>> tiles;
    levelState().tileMap.ForEach([&tiles](const Ref<Tile>& tile) { tiles.push_back(tile); });
    ASSERT_EQ(tiles.size(), 6u);
    // The two lights are the torch tile and the keeper. Only the keeper's may remain after the
    // teardown.
    ASSERT_EQ(levelLists().lights.Count(), 2);
    const int32_t changes = levelState().tileChangeCount;

    DeletePreviousMap();
    EXPECT_EQ(levelState().tileChangeCount, changes + 5);
    EXPECT_TRUE(levelState().tileMap.IsEmpty());
    for (const Ref<Tile>& tile : tiles) {
        EXPECT_TRUE(tile->deleted);
        EXPECT_FALSE(tile->leavingLists);
        EXPECT_FALSE(levelLists().render.Contains(tile.get()));
        EXPECT_FALSE(levelLists().lights.Contains(tile.get()));
    }
    EXPECT_EQ(levelLists().render.ToArray(), (std::vector<Ref<RenderableObject>>{floor.player, keeper}));
    EXPECT_EQ(levelLists().lights.ToArray(), (std::vector<Ref<RenderableObject>>{keeper}));
}

// Each try draws a column from 0 to 1 and then a row from 0 to 2. A try that hits floor is thrown
// away and a new pair is drawn, so the number of draws depends on the seed but is always even.
TEST_F(LevelMapTest, RandomTileDrawsTheColumnFirst) {
    DrawFloor({"#.", "#.", "#."});
    DrawRecorder draws;
    const Ref<Point> wall = GetRandomTileOfType(kTileDirtWall);
    EXPECT_EQ(wall->x, 0);
    ASSERT_GE(draws.draws().size(), 2u);
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 1));
    EXPECT_EQ(draws.ranges()[1], std::make_pair(0, 2));
    EXPECT_EQ(draws.draws().size() % 2, 0u);
    const Ref<Point> anyWall = GetRandomTileOfType(kTileAnyWallButCorridorDirt);
    EXPECT_EQ(anyWall->x, 0);
}

TEST_F(LevelMapTest, RandomTileSearchIsBounded) {
    // On an empty map the search reports the bound error instead of returning a null point.
    EXPECT_THROW(GetRandomTileOfType(kTileFloor), SearchBoundError);
    DrawFloor({"#."});
    // The only wall is now cracked, and the plain search does not accept cracked walls. It can
    // never succeed, so it runs into the limit, which is lowered to 50 to keep that short.
    Level::GetTileAt(0, 0)->cracked = true;
    randomTileSearchLimit() = 50;
    try {
        GetRandomTileOfType(kTileDirtWall);
        ADD_FAILURE() << "no bound error";
    } catch (const SearchBoundError& error) {
        EXPECT_NE(error.text().find(u"GetRandomTileOfType"), String::npos);
    }
    EXPECT_EQ(GetRandomTileOfTypeEx(kTileDirtWall, false)->x, 0);  // cracked is accepted when asked
    // The limit is shared by every search, so it has to be restored for the tests that follow.
    randomTileSearchLimit() = kRandomTileSearchLimit;
}

TEST_F(LevelMapTest, ReplacingTilesDuringAWalkVisitsEachCellOnceInMapOrder) {
    DrawFloor({"#.#", ".#.", "#.#"});
    std::vector<std::pair<int32_t, int32_t>> visited;
    // Each visited cell gets a new tile during the walk. The expected order is column by column
    // with y running inside x, and a replacement must neither be visited again nor make the walk
    // skip a cell.
    levelState().tileMap.ForEach([&visited](const Ref<Tile>& tile) {
        visited.emplace_back(tile->x, tile->y);
        Level::SetTileAt(tile->x, tile->y, tile->type == kTileFloor ? kTileDirtWall : kTileFloor, -1);
        EXPECT_TRUE(tile->deleted);  // the walker still holds the replaced tile
    });
    EXPECT_EQ(visited, (std::vector<std::pair<int32_t, int32_t>>{
                           {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));
    // Floor and wall have changed places in every cell. A cell visited twice would have been
    // turned back.
    EXPECT_EQ(test::PictureOf(0, 0, 3, 3), (std::vector<std::string>{".#.", "#.#", ".#."}));
}

// A map grown large and then cleared keeps no cell when it is filled sparsely and cleared again
// (the sparse clear resets only the cells in use).
TEST_F(LevelMapTest, ClearingAGrownMapSparselyForgetsEveryCell) {
    TileMap map;
    // Filling 1600 cells makes the map grow, so that the second fill, with two tiles, uses only a
    // small part of it.
    for (int32_t x = 0; x < 40; ++x)
        for (int32_t y = 0; y < 40; ++y) map.Set(x, y, New<Tile>());
    map.Clear();
    const Ref<Tile> kept = New<Tile>();
    map.Set(3, -7, kept);
    map.Set(-3, 7, New<Tile>());
    EXPECT_EQ(map.Get(3, -7), kept.get());
    EXPECT_EQ(map.Get(5, 5), nullptr);
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.TileCount(), 0);
    // The cells checked are the two just used, including negative coordinates, and two corners of
    // the first large fill.
    for (const auto& [x, y] : {std::pair{3, -7}, std::pair{-3, 7}, std::pair{0, 0}, std::pair{39, 39}})
        EXPECT_EQ(map.Get(x, y), nullptr) << x << ", " << y;
    // Setting a cell again after the clear must work as on a new map, with the count starting from
    // zero.
    map.Set(39, 39, kept);
    EXPECT_EQ(map.Get(39, 39), kept.get());
    EXPECT_EQ(map.TileCount(), 1);
}

TEST_F(LevelMapTest, RandomTrap) {
    {
        // This recorder lives in its own block, so the one created after the traps starts with no
        // draws. Without traps the function returns null and must not draw, as a draw would shift
        // the random sequence.
        DrawRecorder draws;
        EXPECT_EQ(GetRandomTrap(), nullptr);
        EXPECT_TRUE(draws.draws().empty());
    }
    Ref<SpikeTrap> a = New<SpikeTrap>()->New(0, 0);
    Ref<SpikeTrap> b = New<SpikeTrap>()->New(1, 0);
    DrawRecorder draws;
    const Ref<Trap> picked = GetRandomTrap();
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 1}}));
    // One draw over 0 to 1 picks the trap by its index in creation order, so 0 means a and 1 means
    // b.
    EXPECT_EQ(picked, draws.draws()[0].result == 0 ? Ref<Trap>(a) : Ref<Trap>(b));
}

}  // namespace
}  // namespace ossar
