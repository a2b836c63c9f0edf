// The map builders of zones 2 to 5: whole floors over a seed table, and the steps whose draws
// and rules decide a floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "GenerationFixture.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/Spider.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/RectRoom.h"
#include "levellib/map/RoomData.h"
#include "levellib/map/SearchBound.h"
#include "levellib/map/ZoneFiveBuilder.h"
#include "levellib/map/ZoneFourBuilder.h"
#include "levellib/map/ZoneThreeBuilder.h"
#include "levellib/map/ZoneTwoBuilder.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/Trap.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::FindSeed;
using test::GenerationTest;
using test::PutTile;
using test::RandomStateGuard;

class ZoneBuildersTest : public GenerationTest {};

int32_t countExitRooms() {
    return static_cast<int32_t>(std::count_if(levelState().rooms.begin(), levelState().rooms.end(),
                                              [](const Ref<RoomData>& room) { return room->exitRoom; }));
}

// Builds a whole floor through CreateMap, which gets its zone and floor from the run state, so the
// fields must be set first. The -1 means that no saved seed is waiting. Nothing is reset here: a
// caller that compares two builds has to clear the lists and the level state itself.
void buildFloor(int32_t zone, int32_t level, int32_t seed) {
    RunState& run = runState();
    run.currentZone = zone;
    run.currentDepth = zone;
    run.currentLevel = level;
    RandomStateGuard guard(seed, -1);
    CreateMap(nullptr);
}

// The exit is recorded twice, as an entry of the exit map and as a flag on a room. Both must count
// exactly one, so a layout that was started over may not leave an exit from an earlier try in
// either place.
void expectFinishedFloor() {
    EXPECT_TRUE(IsLayoutPassable());
    EXPECT_EQ(levelState().exitMap.Count(), 1);
    EXPECT_EQ(countExitRooms(), 1);
    test::ExpectEnclosedFloor();
}

constexpr int32_t kSeeds[] = {1, 2, 3, 77, 20261216};

TEST_F(ZoneBuildersTest, ZoneTwoAndThreeFloorsArePassableAndClosed) {
    for (int32_t zone : {2, 3}) {
        for (int32_t seed : kSeeds) {
            SCOPED_TRACE(testing::Message() << "zone " << zone << " seed " << seed);
            // The floor follows from the seed: seeds 1, 2 and 3 give floors 2, 3 and 1, and the
            // last two both give floor 3, so all three floors are built in both zones.
            buildFloor(zone, 1 + seed % 3, seed);
            expectFinishedFloor();
            const Ref<Point> exit = Level::GetNextLevelExit();
            ASSERT_NE(exit, nullptr);
            if (zone == 3) {
                EXPECT_FALSE(IsExitInStartView(exit->x, exit->y));
            }
            // Zone 2 draws R(8, 7) and R(7, 6) for its room sizes: always 7 x 6.
            for (const Ref<RoomData>& room : levelState().rooms) {
                // Rooms of kind 3 and sealed rooms are passed over, so the fixed size is asked of
                // the other zone 2 rooms alone.
                if (zone != 2 || room->kind == 3 || Level::IsSealedRoomKind(room->kind)) continue;
                EXPECT_EQ(std::make_pair(room->w, room->h), std::make_pair(7, 6));
            }
            // An upper bound: a floor without a room of kind 3 passes too.
            EXPECT_LE(std::count_if(levelState().rooms.begin(), levelState().rooms.end(),
                                    [](const Ref<RoomData>& r) { return r->kind == 3; }),
                      1);
        }
    }
}

TEST_F(ZoneBuildersTest, ZoneFourFloorsKeepTheExitStubFirst) {
    for (int32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        buildFloor(4, 2, seed);
        expectFinishedFloor();
        const auto& rooms = levelState().rooms;
        // The loop below reads the first seven rooms by index, the exit stub among them.
        ASSERT_GE(rooms.size(), 7u);
        EXPECT_TRUE(rooms[0]->exitRoom);
        // The first room is kept apart in the level state. If it were listed as well, the exit
        // stub could lose its place at index 0 and the start room would be treated as one of the
        // others.
        for (const Ref<RoomData>& room : rooms) EXPECT_NE(room, levelState().firstRoom);
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(rooms[i]->kind, 0);
            EXPECT_LE(rooms[i]->w, 9);
            EXPECT_LE(rooms[i]->h, 9);
        }
        EXPECT_EQ(
            std::count_if(rooms.begin(), rooms.end(), [](const Ref<RoomData>& r) { return r->kind == 3; }),
            1);
        levelLists().traps.ForEach([](const Ref<Trap>& trap) { EXPECT_NE(trap->kind, kTrapDoor); });
    }
}

TEST_F(ZoneBuildersTest, ZoneFiveFloorsListTheirRoomsInOrder) {
    for (int32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        buildFloor(5, 1, seed);
        expectFinishedFloor();
        const auto& rooms = levelState().rooms;
        // Indexes 0 to 5 are read below: the exit room, four rooms of kind 0 and then the room of
        // kind 3. Code that relies on this order would pick the wrong room if one were inserted or
        // left out.
        ASSERT_GE(rooms.size(), 6u);
        EXPECT_TRUE(rooms[0]->exitRoom);
        EXPECT_EQ(rooms[0]->w, 9);
        EXPECT_EQ(rooms[0]->h, 9);
        for (size_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(rooms[i]->kind, 0);
            EXPECT_FALSE(rooms[i]->exitRoom);
        }
        EXPECT_EQ(rooms[5]->kind, 3);
        ASSERT_NE(levelState().hallwayRoom, nullptr);
        int32_t wiredDoors = 0;
        levelState().tileMap.ForEach([&](const Ref<Tile>& t) { wiredDoors += t->type == kTileWiredDoor; });
        EXPECT_GE(wiredDoors, 6);  // the entry door and one per room along the hallway
    }
}

TEST_F(ZoneBuildersTest, FloorsComeOutTheSameForTheSameSeed) {
    for (int32_t zone : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(zone);
        std::vector<String> maps[2];
        // The previous floor's entities die when the next is built, and some drop items (draws).
        for (std::vector<String>& map : maps) {
            // Both rounds begin with the same resets, the first one too, since the floor of the
            // previous zone is still there. The chest count and the secret room flag are then set
            // outright, so that nothing but the seed decides the second map.
            ResetLevelLists();
            ResetLevelState();
            ResetRunState(false, false);
            levelState().chestsRemaining = 0;
            runState().rockSecretRoomPlaced = false;
            buildFloor(zone, 2, 99);
            map = DumpMap();
        }
        EXPECT_EQ(maps[0], maps[1]);
    }
}

// With no start-over allowed, a layout that would start over ends with the bound error instead.
TEST_F(ZoneBuildersTest, StartOversAreBounded) {
    for (int32_t zone : {4, 5}) {
        SCOPED_TRACE(zone);
        // The limit is returned by reference, so this changes it for the whole program. It has to
        // be put back after the loop, or later floors of zones 4 and 5 would fail at their first
        // start-over.
        zoneStartOverLimit() = 0;
        int32_t bounded = 0;
        for (int32_t seed = 1; seed <= 40; ++seed) {
            runState().currentZone = zone;
            RandomStateGuard guard(seed, -1);
            try {
                if (zone == 4) {
                    CreateMapZone4(false);
                } else {
                    CreateMapZone5(false);
                }
            } catch (const SearchBoundError&) {
                ++bounded;
            }
        }
        zoneStartOverLimit() = kZoneStartOverLimit;
        // Seeds whose first layout works out finish without an error, so the test asks for at
        // least one bounded run among the 40 and not for a certain number.
        EXPECT_GT(bounded, 0);
    }
}

// --- zone 2 ---------------------------------------------------------------------------------

TEST_F(ZoneBuildersTest, StartRoomMushroomsStandInOppositeCorners) {
    struct Case {
        int32_t d;
        Point first, second;
    };
    // The first draw picks the diagonal. With 0 the mushrooms stand at (-1, -1) and (1, 1), with 1
    // at (1, -1) and (-1, 1), one cell in from the corners of the 5 x 5 floor. The order counts as
    // well, because the enemy list is compared by index.
    for (const Case& c : {Case{0, {-1, -1}, {1, 1}}, Case{1, {1, -1}, {-1, 1}}}) {
        SCOPED_TRACE(c.d);
        ResetLevelLists();
        ResetLevelState();
        DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}, -3, -3);
        // The seed is searched for instead of written down: its first raw draw, mapped to 0 to 1,
        // must equal the case's d. The test then holds no matter which seed that turns out to be.
        const int32_t seed =
            FindSeed(1, [&](const std::vector<uint32_t>& v) { return rangeFromDraw(v[0], 0, 1) == c.d; });
        RandomStateGuard guard(seed, -1);
        PlaceGlowingMushrooms(RoomData(-3, -3, 6, 6, 4, false));
        const auto lights = levelLists().enemies.ToArray();
        ASSERT_EQ(lights.size(), 2u);
        EXPECT_EQ(lights[0]->x, c.first.x);
        EXPECT_EQ(lights[0]->y, c.first.y);
        EXPECT_EQ(lights[1]->x, c.second.x);
        EXPECT_EQ(lights[1]->y, c.second.y);
    }
}

TEST_F(ZoneBuildersTest, AShopGetsMushroomsInItsCornersAwayFromDoors) {
    // A room of width and height 6 covers 7 x 7 cells with its walls, so its floor runs from 11 to
    // 15 both ways. The door at (13, 16) sits mid-wall and touches none of the four corners.
    DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "###+###"}, 10, 10);
    levelState().rooms.push_back(New<RoomData>(10, 10, 6, 6, 3, false));
    RandomStateGuard guard(1, -1);
    PlaceGlowingMushrooms(RoomData(-3, -3, 6, 6, 4, false));
    std::set<std::pair<int32_t, int32_t>> cells;
    for (const auto& enemy : levelLists().enemies.ToArray()) cells.insert({enemy->x, enemy->y});
    EXPECT_TRUE(cells.count({11, 11}));
    EXPECT_TRUE(cells.count({15, 11}));
    EXPECT_TRUE(cells.count({15, 15}));
    EXPECT_TRUE(cells.count({11, 15}));
    // The four shop corners and the two mushrooms of the start room, which are placed although no
    // start room tiles were drawn here. The set holds distinct cells, so two mushrooms on one cell
    // would show as a smaller count.
    EXPECT_EQ(cells.size(), 6u);
}

TEST_F(ZoneBuildersTest, FakeWallsStayOutOfTheStartCorner) {
    struct Case {
        Point wall;
        bool allowed;
    };
    // The rule is no plain distance: (-20, 2) is refused although it lies 20 cells away, while a
    // single coordinate of 4 is enough in (4, -20) and (-20, 4).
    for (const Case& c :
         {Case{{3, 3}, false}, Case{{-20, 2}, false}, Case{{4, -20}, true}, Case{{-20, 4}, true}}) {
        SCOPED_TRACE(testing::Message() << c.wall.x << ", " << c.wall.y);
        ResetLevelLists();
        ResetLevelState();
        PutTile(c.wall.x, c.wall.y, kTileDirtWall);
        // The first draw over 0 to 3 is the number of fake walls to look for, so this seed asks
        // for exactly one.
        const int32_t seed =
            FindSeed(1, [](const std::vector<uint32_t>& v) { return rangeFromDraw(v[0], 0, 3) == 1; });
        RandomStateGuard guard(seed, -1);
        AddFakeWalls();
        // An allowed wall is replaced by floor with one enemy standing for it, so tile and enemy
        // list must change together or not at all.
        EXPECT_EQ(Level::GetTileTypeAt(c.wall.x, c.wall.y), c.allowed ? kTileFloor : kTileDirtWall);
        EXPECT_EQ(levelLists().enemies.Count(), c.allowed ? 1 : 0);
    }
}

// A wall spider's wall is passed over like a wall in the start corner: the same draws, the wall
// stays, and the spider keeps its cell to itself.
TEST_F(ZoneBuildersTest, NoFakeWallWhereAnEnemyHoldsTheWall) {
    const int32_t seed =
        FindSeed(1, [](const std::vector<uint32_t>& v) { return rangeFromDraw(v[0], 0, 3) == 1; });
    const auto drawsWithWallAt = [seed](Point wall, bool spider) {
        ResetLevelLists();
        ResetLevelState();
        PutTile(wall.x, wall.y, kTileDirtWall);
        // The spider goes onto (4, -20), a wall that is allowed when nobody holds it, so the
        // spider alone can be the reason for a refusal.
        if (spider) New<Spider>()->New(wall.x, wall.y, 1);
        RandomStateGuard guard(seed, -1);
        DrawRecorder draws;
        AddFakeWalls();
        // Returned as a copy, since the recorder ends with this call.
        return draws.draws();
    };
    const std::vector<test::Draw> inTheCorner = drawsWithWallAt({3, 3}, false);
    // Must run after the corner case: the checks below look at the map and the enemy list that
    // this call leaves behind, and the other call would have reset them.
    const std::vector<test::Draw> heldBySpider = drawsWithWallAt({4, -20}, true);
    EXPECT_EQ(Level::GetTileTypeAt(4, -20), kTileDirtWall);
    ASSERT_EQ(levelLists().enemies.Count(), 1);
    EXPECT_NE(dynamic_cast<const Spider*>(levelLists().enemies.First().get()), nullptr);
    EXPECT_EQ(heldBySpider, inTheCorner);
}

TEST_F(ZoneBuildersTest, NoFakeWallSearchWhenNoneIsDrawn) {
    // This wall would qualify, so the lone draw recorded below shows that the search was skipped
    // and not that it found nothing.
    PutTile(10, 10, kTileDirtWall);
    const int32_t seed =
        FindSeed(1, [](const std::vector<uint32_t>& v) { return rangeFromDraw(v[0], 0, 3) == 0; });
    RandomStateGuard guard(seed, -1);
    DrawRecorder draws;
    AddFakeWalls();
    EXPECT_EQ(draws.draws().size(), 1u);
}

TEST_F(ZoneBuildersTest, TarStepNeedsATarTile) {
    // The flag alone is not enough. With the flag set but no tar tile on the map, the step returns
    // before it draws, so the random state of such a floor stays untouched.
    levelState().levelHasTar = true;
    PutTile(0, 0, kTileFloor);
    {
        DrawRecorder draws;
        AddTarMonster();
        EXPECT_TRUE(draws.draws().empty());
        EXPECT_TRUE(levelLists().enemies.IsEmpty());
    }
    PutTile(5, 5, kTileTar);
    // The third draw is the one the test fixes, at 0 out of 0 to 1; with it the monster is
    // expected on the only tar tile, at x = 5.
    const int32_t seed =
        FindSeed(3, [](const std::vector<uint32_t>& v) { return rangeFromDraw(v[2], 0, 1) == 0; });
    RandomStateGuard guard(seed, -1);
    AddTarMonster();
    ASSERT_EQ(levelLists().enemies.Count(), 1);
    EXPECT_EQ(levelLists().enemies.First()->x, 5);
    // The other half of the condition: the tar tile is still there, but without the flag nothing
    // is drawn.
    levelState().levelHasTar = false;
    DrawRecorder draws;
    AddTarMonster();
    EXPECT_TRUE(draws.draws().empty());
}

// --- zone 3 ---------------------------------------------------------------------------------

TEST_F(ZoneBuildersTest, SplitComesFromTwoRawSteps) {
    struct Case {
        int32_t seed;
        int32_t saved;
    };
    // Both cases step from 1234. In the second it is the saved seed, which takes precedence over
    // the current 99 and is used up: afterwards the saved seed is back at -1 and the current one
    // has moved on two steps.
    for (const Case& c : {Case{1234, -1}, Case{99, 1234}}) {
        SCOPED_TRACE(c.saved);
        RandomStateGuard guard(c.seed, c.saved);
        const uint32_t s1 = lcgNext(1234u);
        const uint32_t s2 = lcgNext(s1);
        DrawHotSideSplit();
        // The upper 24 bits of the state, divided by 2^24, give a fraction from 0 up to but not
        // including 1, which is stretched to the range from -1 to 1: an upper part of 8388608
        // gives 0. The sum is done in double and narrowed to float at the end, and P takes the
        // first step, Q the second.
        EXPECT_EQ(levelState().hotSideP, static_cast<float>(2.0 * (s1 >> 8) / 16777216.0 - 1.0));
        EXPECT_EQ(levelState().hotSideQ, static_cast<float>(2.0 * (s2 >> 8) / 16777216.0 - 1.0));
        EXPECT_EQ(randomState().randomSeed, static_cast<int32_t>(s2));
        EXPECT_EQ(randomState().savedRandomSeed, -1);
    }
}

TEST_F(ZoneBuildersTest, ZoneThreeShopWithOneUnitLeftMakesNoAttempt) {
    PlacementBudget budget;
    budget.SetUnits(1);
    DrawRecorder draws;
    PlaceZoneThreeShop(budget);
    EXPECT_TRUE(draws.draws().empty());
    // The last unit is spent before an attempt could begin, so the budget falls from 1 to 0
    // without a draw.
    EXPECT_EQ(budget.Units(), 0);
}

TEST_F(ZoneBuildersTest, ExitsWithinSightOfTheStartAreRefused) {
    // The view is lopsided and includes its edges: x from -10 to 9 and y from -6 to 5, which makes
    // 20 x 12 cells. The refused calls step one cell over each of the four edges.
    EXPECT_TRUE(IsExitInStartView(9, 5));
    EXPECT_TRUE(IsExitInStartView(-10, -6));
    EXPECT_FALSE(IsExitInStartView(10, 5));
    EXPECT_FALSE(IsExitInStartView(9, 6));
    EXPECT_FALSE(IsExitInStartView(-11, 0));
    EXPECT_FALSE(IsExitInStartView(0, -7));
}

// Carries the chest count from the hook below to the test, since the hook takes no arguments and
// returns just a bool. It stays -1 until the hook has run.
int32_t& chestsAtFill() {
    static int32_t chests = -1;
    return chests;
}

// Spends every chest, as a floor whose secret rooms take them all.
bool spendAllChests() {
    // Must be read before the next line sets the count to 0.
    chestsAtFill() = levelState().chestsRemaining;
    levelState().chestsRemaining = 0;
    return true;
}

TEST_F(ZoneBuildersTest, ChestBudgetBeforeAndAfterTheSecretRooms) {
    struct Case {
        int32_t zone;
        bool allZones;
        int32_t level;
        std::set<int32_t> atFill;
        int32_t after;
    };
    // Zone 3 keeps the 5 left before unless its draw is 9 or less.
    const Case cases[] = {
        {2, false, 3, {2, 3}, 1}, {2, true, 1, {1}, 0}, {3, false, 1, {2, 5}, 1},
        {3, false, 3, {2, 5}, 0}, {3, true, 1, {1}, 0}, {4, false, 1, {1, 2}, 1},
        {4, false, 3, {1, 2}, 0}, {4, true, 1, {1}, 0}, {5, false, 1, {1, 2}, 2},
        {5, false, 3, {1, 2}, 1}, {5, true, 1, {1}, 0},
    };
    // Replaces the secret room step, so the budget is split at a known point: the hook notes what
    // was left before it and empties it.
    populationSteps().fillSecretRooms = spendAllChests;
    for (const Case& c : cases) {
        for (int32_t seed : {4, 5}) {
            SCOPED_TRACE(testing::Message() << "zone " << c.zone << " all zones " << c.allZones << " floor "
                                            << c.level << " seed " << seed);
            runState().allZonesMode = c.allZones;
            // Set anew for each floor, because the last build left its own remainder here.
            levelState().chestsRemaining = 5;
            buildFloor(c.zone, c.level, seed);
            EXPECT_EQ(c.atFill.count(chestsAtFill()), 1u) << chestsAtFill();
            EXPECT_EQ(levelState().chestsRemaining, c.after);
        }
    }
}

// --- zone 4 ---------------------------------------------------------------------------------

TEST_F(ZoneBuildersTest, QuadrantOfDrawTwo) {
    const ZoneFourQuadrant& q = ZoneFourQuadrantFor(2);
    EXPECT_EQ(q.exitStub.ToString(), u"[-17, -12] x [12, 17]");
    // The stub ranges hold upper left corners, so they end 5 short of the box at the high side: a
    // 5 x 5 stub at x = -3 reaches 2, which is xmax, and one at y = 12 reaches 17, which is ymax.
    EXPECT_EQ(std::make_pair(q.stubXlo, q.stubXhi), std::make_pair(-17, -3));
    EXPECT_EQ(std::make_pair(q.stubYlo, q.stubYhi), std::make_pair(-2, 12));
    EXPECT_EQ(std::make_pair(q.xmin, q.xmax), std::make_pair(-17, 2));
    EXPECT_EQ(std::make_pair(q.ymin, q.ymax), std::make_pair(-2, 17));
}

TEST_F(ZoneBuildersTest, StubsKeepClearOfTheStartRoom) {
    levelState().rooms.push_back(New<RoomData>(-3, -3, 6, 6, 4, false));
    // The start room's walls lie on -3 and 3. A stub at (2, 2) cuts into its floor, while one that
    // starts at 3 in either direction merely shares the wall line, which is allowed.
    EXPECT_TRUE(IsStubNearARoom(2, 2));
    EXPECT_FALSE(IsStubNearARoom(3, 2));
    EXPECT_FALSE(IsStubNearARoom(2, 3));
}

// The positions marked near agree with the rooms' list over the whole window, for rooms inside it,
// on and across its edges, and overlapping one another; so does "every position of a quadrant's
// draws is near", for boxes left open and boxes covered.
TEST_F(ZoneBuildersTest, StubNearPositionsAnswerAsTheRoomList) {
    const std::vector<std::vector<Point>> cases = {
        {{-3, -3}},
        {{-3, -3}, {12, 12}, {4, 0}, {-2, 9}},
        {{-17, -17}, {-22, 5}, {17, -12}, {12, 16}},
        {{0, 0}, {1, 1}, {-25, -25}, {30, 0}},
        {{-2, -2}, {-2, 9}, {9, -2}, {9, 9}, {-13, -13}, {-13, -2}},
        {{-2, -2}, {-2, 8}, {9, -2}, {9, 9}},
    };
    // The plain answer to compare with: walks through each position a quadrant can draw and stops
    // at the first one that is clear of the listed rooms.
    const auto coveredByList = [](const ZoneFourQuadrant& q) {
        for (int32_t x = q.stubXlo; x <= q.stubXhi; ++x)
            for (int32_t y = q.stubYlo; y <= q.stubYhi; ++y)
                if (!IsStubNearARoom(x, y)) return false;
        return true;
    };
    std::set<bool> coverage;
    for (const std::vector<Point>& corners : cases) {
        levelState().rooms.clear();
        StubNearPositions near;
        for (const Point& c : corners) {
            // The room list and the marked positions must receive the same corners; the comparison
            // below means nothing if one of them misses a room.
            levelState().rooms.push_back(New<RoomData>(c.x, c.y, 5, 5, 0, false));
            near.Add(c.x, c.y);
        }
        for (int32_t x = StubNearPositions::kLow; x <= StubNearPositions::kHigh; ++x)
            for (int32_t y = StubNearPositions::kLow; y <= StubNearPositions::kHigh; ++y)
                ASSERT_EQ(near.IsNear(x, y), IsStubNearARoom(x, y)) << x << ", " << y;
        for (int32_t d = 0; d < 4; ++d) {
            const ZoneFourQuadrant& q = ZoneFourQuadrantFor(d);
            const bool covered = coveredByList(q);
            EXPECT_EQ(near.CoversAll(q.stubXlo, q.stubXhi, q.stubYlo, q.stubYhi), covered) << d;
            coverage.insert(covered);
        }
    }
    EXPECT_EQ(coverage.size(), 2u);  // the table holds covered and open quadrants
}

TEST_F(ZoneBuildersTest, ExpansionsStopAtNineAndAtNeighbourFloor) {
    const ZoneFourQuadrant& q = ZoneFourQuadrantFor(0);
    // Directions 0 and 2 widen the room, towards higher and lower x, and 1 and 3 make it taller. A
    // width of 9 therefore blocks 0 and 2 but not 1, and a height of 9 blocks 3.
    EXPECT_TRUE(IsExpansionRefused(RoomData(0, 0, 9, 5, 0, false), 0, q));
    EXPECT_TRUE(IsExpansionRefused(RoomData(0, 0, 9, 5, 0, false), 2, q));
    EXPECT_FALSE(IsExpansionRefused(RoomData(0, 0, 9, 5, 0, false), 1, q));
    EXPECT_TRUE(IsExpansionRefused(RoomData(0, 0, 5, 9, 0, false), 3, q));
    // 10 + 7 is 17, the far edge of the quadrant.
    EXPECT_TRUE(IsExpansionRefused(RoomData(10, 0, 7, 5, 0, false), 0, q));  // reaches xmax
    EXPECT_TRUE(IsExpansionRefused(RoomData(-2, 0, 5, 5, 0, false), 2, q));  // at xmin
    // Growing the room moves its right wall from x = 6 to x = 7, and floor on that new line would
    // be walled over. Once the same cell is a wall, the expansion goes through.
    PutTile(7, 3, kTileFloor);
    EXPECT_TRUE(IsExpansionRefused(RoomData(0, 0, 6, 5, 0, false), 0, q));
    Level::SetTileAt(7, 3, kTileDirtWall, -1);
    EXPECT_FALSE(IsExpansionRefused(RoomData(0, 0, 6, 5, 0, false), 0, q));
}

// Layouts are tried without tiles unless an observer watches the draws: both ways make the same
// floor, leave the same random state and count the same tile changes, start-overs included.
TEST_F(ZoneBuildersTest, ZoneFourFloorsAreTheSameWithTheirDrawsWatched) {
    struct Result {
        std::vector<String> map;
        int32_t seed, saved, changes;
        bool operator==(const Result&) const = default;
    };
    const auto build = [](int32_t level, int32_t seed, bool watched) {
        ResetLevelLists();
        ResetLevelState();
        ResetRunState(false, false);
        RunState& run = runState();
        run.currentZone = run.currentDepth = 4;
        run.currentLevel = level;
        RandomStateGuard guard(seed, -1);
        // The recorder is the observer that decides which way the layouts are tried, so it has to
        // exist before CreateMap and live until the map is done. Left empty, the faster way runs.
        std::optional<DrawRecorder> draws;
        if (watched) draws.emplace();
        CreateMap(nullptr);
        // The result is put together before the guard goes out of scope, so it holds the random
        // state the build itself left.
        return Result{DumpMap(), randomState().randomSeed, randomState().savedRandomSeed,
                      levelState().tileChangeCount};
    };
    for (int32_t level : {1, 2, 3})
        for (int32_t seed : {3, 17, 40, 77}) {
            SCOPED_TRACE(testing::Message() << "floor " << level << " seed " << seed);
            EXPECT_EQ(build(level, seed, false), build(level, seed, true));
        }
}

// --- zone 5 ---------------------------------------------------------------------------------

TEST_F(ZoneBuildersTest, HallwayShapeAndEntryDoorOfTheFirstDraws) {
    // The four draws shape the hallway in turn: mirrored on 0, then the turns about (-1, -5), then
    // the shift along x, then the quarter turns about the origin. The values 1, 0, 0, 0 leave the
    // basic L as it is, whose two arms together span x from -3 to 11 and y from -17 to -3.
    const int32_t seed = FindSeed(5, [](const std::vector<uint32_t>& v) {
        return rangeFromDraw(v[0], 0, 1) == 1 && rangeFromDraw(v[1], 0, 2) == 0 &&
               rangeFromDraw(v[2], 0, 2) == 0 && rangeFromDraw(v[3], 0, 3) == 0;
    });
    RandomStateGuard guard(seed, -1);
    const RoomData start(-3, -3, 6, 6, 4, false);
    const Ref<BlobRoom> hallway = DrawHallwayShape(start);
    EXPECT_EQ(hallway->GetBounds()->ToString(), u"[-3, 11] x [-17, -3]");
    // The hallway's tiles go onto the map first, because the door is then set into the wall they
    // form.
    for (const TileData& tile : hallway->ToTilePlan()) Level::SetTileAt(tile.x, tile.y, tile.type, -1);
    DrawRecorder draws;
    PlaceEntryDoor(start, hallway->GetPortalSegs());
    std::vector<test::Draw> replayDraws;
    for (const test::Draw& draw : draws.draws())
        if (draw.kind == DrawObserver::Kind::Saving) replayDraws.push_back(draw);
    ASSERT_FALSE(replayDraws.empty());  // the door position first, then the tiles' own draws
    // The shared wall runs from x = -3 to 1 and has three cells between its ends, -2, -1 and 0. A
    // door three tiles wide fits there in one way, hence the range 0 to 0.
    EXPECT_EQ(std::make_pair(replayDraws[0].lo, replayDraws[0].hi), std::make_pair(0, 0));
    EXPECT_EQ(Level::GetTileTypeAt(-2, -3), kTileDoor);
    EXPECT_EQ(Level::GetTileTypeAt(-1, -3), kTileWiredDoor);
    EXPECT_EQ(Level::GetTileTypeAt(0, -3), kTileDoor);
}

TEST_F(ZoneBuildersTest, HallwayTurnsThreeTimesForTheThirdRotation) {
    // A second draw of 2 stands for three quarter turns, not two; the other draws leave out the
    // mirroring, the shift and the final turns.
    const int32_t seed = FindSeed(4, [](const std::vector<uint32_t>& v) {
        return rangeFromDraw(v[0], 0, 1) == 1 && rangeFromDraw(v[1], 0, 2) == 2 &&
               rangeFromDraw(v[2], 0, 2) == 0 && rangeFromDraw(v[3], 0, 3) == 0;
    });
    RandomStateGuard guard(seed, -1);
    const Ref<BlobRoom> turned = DrawHallwayShape(RoomData(-3, -3, 6, 6, 4, false));
    BlobRoom expected;
    expected.AddRect(-3, -13, 4, 10);
    expected.AddRect(-3, -17, 14, 4);
    for (int i = 0; i < 3; ++i) expected.RotateAbout(Point(-1, -5));
    EXPECT_EQ(turned->GetCells(), expected.GetCells());
}

// Flattens the wall runs to plain numbers, so two shapes are compared by content and order and not
// by which segment objects they hold.
std::vector<std::array<int32_t, 5>> runsOf(const StackEx3& segs) {
    std::vector<std::array<int32_t, 5>> runs;
    for (const Ref<PortalSeg>& seg : segs)
        runs.push_back({seg->start.x, seg->start.y, seg->length, seg->runDirection, seg->facing});
    return runs;
}

// A shape drawn again comes from the shapes laid out before: the same cells, walls and wall runs
// as one turned step by step, in a room of the floor's own.
TEST_F(ZoneBuildersTest, AHallwayDrawnAgainIsAFreshCopyOfTheSameShape) {
    const int32_t seed = FindSeed(4, [](const std::vector<uint32_t>& v) {
        return rangeFromDraw(v[0], 0, 1) == 0 && rangeFromDraw(v[1], 0, 2) == 1 &&
               rangeFromDraw(v[2], 0, 2) == 2 && rangeFromDraw(v[3], 0, 3) == 3;
    });
    // Mirroring, turning and shifting do not commute, so the steps must come in this order to
    // match the draws 0, 1, 2, 3: mirror, one turn, a shift of 2, three turns about the origin.
    BlobRoom expected;
    expected.AddRect(-3, -13, 4, 10);
    expected.AddRect(-3, -17, 14, 4);
    expected.MirrorX(-1);
    expected.RotateAbout(Point(-1, -5));
    expected.Translate(Point(2, 0));
    for (int i = 0; i < 3; ++i) expected.RotateAbout(Point(0, 0));
    for (int round = 0; round < 2; ++round) {
        RandomStateGuard guard(seed, -1);
        const Ref<BlobRoom> hallway = DrawHallwayShape(RoomData(-3, -3, 6, 6, 4, false));
        EXPECT_EQ(hallway->GetCells(), expected.GetCells());
        EXPECT_EQ(hallway->ToTilePlan(), expected.ToTilePlan());
        EXPECT_EQ(hallway->GetInteriorCells().size(), expected.GetInteriorCells().size());
        EXPECT_EQ(runsOf(hallway->GetPortalSegs()), runsOf(expected.GetPortalSegs()));
        // Damages the returned room on purpose. If it shared its cells with the stored shape, the
        // second round would come back one cell short.
        hallway->RemoveCell(hallway->GetCells()[0].first, hallway->GetCells()[0].second);
    }
}

TEST_F(ZoneBuildersTest, TheExitTakesTheFarthestCandidateTheFirstOfEquals) {
    IntPointStack points;
    for (const Point& p : {Point(1, 1), Point(3, 4), Point(-5, 2), Point(2, -5)}) points.Push(New<Point>(p));
    // Steps are counted as |x| + |y|. By straight line (-5, 2) at about 5.4 would beat (3, 4) at 5
    // and the answer would be 2. The result is an index into the stack, not a point.
    EXPECT_EQ(FarthestFromStart(points), 1);  // three at 7 steps
    points.Push(New<Point>(-8, 0));
    EXPECT_EQ(FarthestFromStart(points), 4);
}

int32_t wireTiles() {
    int32_t wires = 0;
    levelState().tileMap.ForEach([&](const Ref<Tile>& t) { wires += t->type == kTileWireFloor; });
    return wires;
}

TEST_F(ZoneBuildersTest, ALeafRoomGetsOneInternalNode) {
    DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
    Level::SetTileAt(3, 0, kTileWiredDoor, -1);
    DrawRecorder draws;
    WireRoom(RectRoom(Rect(0, 0, 6, 5)));
    int32_t nodeDraws = 0;
    for (const test::Draw& draw : draws.draws())
        nodeDraws += draw.kind == DrawObserver::Kind::Consuming && draw.lo == 0 && draw.hi == 5;
    EXPECT_EQ(nodeDraws, 1);  // six open cells away from the walls
    EXPECT_EQ(Level::GetTileTypeAt(3, 1), kTileWireFloor);
    // At least the door's node at (3, 1) and the internal node; when the two are adjacent, no wire
    // tile lies between them.
    EXPECT_GE(wireTiles(), 2);
}

TEST_F(ZoneBuildersTest, ARoomWithTwoDoorsIsNoLeaf) {
    DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
    Level::SetTileAt(3, 0, kTileWiredDoor, -1);
    Level::SetTileAt(3, 5, kTileWiredDoor, -1);
    DrawRecorder draws;
    WireRoom(RectRoom(Rect(0, 0, 6, 5)));
    // The same room with one door draws its internal node from 0 to 5, so the missing range shows
    // that a second door does away with that node.
    for (const test::Draw& draw : draws.draws()) EXPECT_FALSE(draw.lo == 0 && draw.hi == 5);
    EXPECT_EQ(Level::GetTileTypeAt(3, 1), kTileWireFloor);
    EXPECT_EQ(Level::GetTileTypeAt(3, 4), kTileWireFloor);
}

TEST_F(ZoneBuildersTest, ALeafRoomWithoutOpenFloorGetsNoInternalNode) {
    // The floor is 2 x 2 and its four cells all touch a wall, so there is no candidate for an
    // internal node and no draw to pick one.
    DrawFloor({"####", "#..#", "#..#", "####"});
    Level::SetTileAt(1, 0, kTileWiredDoor, -1);
    DrawRecorder draws;
    WireRoom(RectRoom(Rect(0, 0, 3, 3)));
    for (const test::Draw& draw : draws.draws()) EXPECT_NE(draw.kind, DrawObserver::Kind::Consuming);
    EXPECT_EQ(wireTiles(), 1);  // the door node alone
}

}  // namespace
}  // namespace ossar
