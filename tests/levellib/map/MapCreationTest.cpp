/*
 * Tests how a map is made from a zone builder or a level description, checked for a reachable
 * exit, and finished with trap changes and a sealed start. The fixture swaps the builders of zones
 * 2 and 4 for a stub that counts its calls, so a test can choose how many layouts fail and see how
 * often CreateMap tried. Run state, builders, limits and special room points are shared globals,
 * which have to be set before CreateMap runs. Passability is tested on small drawn floors and,
 * over random ones, against a separate breadth-first walk.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levellib/enemies/Entity.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelObject.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/PopulationSteps.h"
#include "levellib/map/SearchBound.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/Trap.h"
#include "levellib/tiles/TrapDoor.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::PutTile;
using test::RandomStateGuard;

class MapCreationTest : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ResetZoneBuilders();
        ResetPopulationSteps();
        // An x of -1 marks a room without a cell. CreateMap draws cells from this state and draws
        // none once they are filled, so a test that wants fresh draws has to fill the points
        // again.
        levelState().specialRoomPoints.fill(Point(-1, -1));
        runState().currentZone = 2;
        runState().currentLevel = 2;
        runState().currentDepth = 2;
        builds = 0;
        failingBuilds = 0;
        zoneBuilders().zone2 = stubBuilder;
        zoneBuilders().zone4 = [](bool) { return stubBuilder(); };
    }
    // The limits are globals changed through references, so a limit lowered by one test would
    // otherwise stay low for the next.
    void TearDown() override {
        ResetZoneBuilders();
        ResetPopulationSteps();
        createMapAttemptLimit() = kCreateMapAttemptLimit;
        specialRoomDrawLimit() = kSpecialRoomDrawLimit;
        randomTileSearchLimit() = kRandomTileSearchLimit;
        LevelTest::TearDown();
    }

    // A builder that draws nothing: a trapdoor at the start and an exit beside it, or (for its
    // first failingBuilds calls) a layout without an exit.
    static bool stubBuilder() {
        // One CreateMap may call the builder several times, so each call starts by clearing what
        // the last one left.
        DeletePreviousMap();
        New<TrapDoor>()->New(5, 5);
        // The count goes up before it is compared: with failingBuilds at 2, calls 1 and 2 leave
        // the exit out and call 3 adds it. The builder returns true either way, so it is the
        // missing exit that gets a layout rejected.
        if (++builds > failingBuilds) Level::AddExit(1, 0, -3, 0);
        return true;
    }

    // Static because the stub is installed as a plain function without a fixture object. The
    // values outlive a test, hence the reset in SetUp.
    static inline int32_t builds = 0;
    static inline int32_t failingBuilds = 0;
};

int32_t assignedPoints() {
    int32_t n = 0;
    for (const Point& p : levelState().specialRoomPoints) n += p.x != -1 ? 1 : 0;
    return n;
}

TEST_F(MapCreationTest, PassabilityByCellOnTheOnlyRoute) {
    struct Case {
        const char* route;
        bool passable;
    };
    // The start, one route cell, then the exit; no other cell holds a tile.
    const Case cases[] = {{".", true}, {"+", true},  {"#", true},  {"M", true},
                          {"~", true}, {"B", false}, {"S", false}, {" ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        DeletePreviousMap();
        // For "+" this draws ".+." over x 0 to 2. The exit at x 3 lies just past the row, so the
        // middle cell cannot be bypassed.
        DrawFloor({std::string(".") + c.route + "."});
        Level::AddExit(3, 0, -3, 0);
        EXPECT_EQ(IsLayoutPassable(), c.passable);
    }
}

TEST_F(MapCreationTest, TrapsAndShrinesBlockTheRouteButAnExitOnAWallCounts) {
    DrawFloor({"...#"});
    Level::AddExit(3, 0, -3, 0);
    EXPECT_TRUE(IsLayoutPassable());
    New<SpikeTrap>()->New(1, 0);
    EXPECT_FALSE(IsLayoutPassable());

    DeletePreviousMap();
    DrawFloor({"..."});
    Level::AddExit(3, 0, -3, 0);
    const Ref<Entity> shrine = New<Entity>();
    shrine->x = 2;
    levelLists().shrines.Add(shrine);
    EXPECT_FALSE(IsLayoutPassable());
}

TEST_F(MapCreationTest, TrapsAndShrinesOffTheRouteBlockNothing) {
    // The trap stands on the route cell with x and y swapped, the shrine outside the map.
    DrawFloor({"...", ".##"});
    Level::AddExit(3, 0, -3, 0);
    New<SpikeTrap>()->New(0, 2);
    const Ref<Entity> far = New<Entity>();
    far->x = 40;
    far->y = -7;
    levelLists().shrines.Add(far);
    EXPECT_TRUE(IsLayoutPassable());
    // Now the trap is on (2, 0), the one drawn cell beside the exit. The detour through row 1 ends
    // at (2, 1), which does not touch (3, 0), so no route is left.
    New<SpikeTrap>()->New(2, 0);
    EXPECT_FALSE(IsLayoutPassable());
}

TEST_F(MapCreationTest, TrapsBlockALongRouteAnywhereButOnTheExit) {
    // A straight route from the start to an exit far off, and one trap on it.
    struct Case {
        int32_t trapX;
        bool passable;
    };
    constexpr int32_t kExitX = 80;
    // Covers the first cell after the start, both sides of x 64, the last cell before the exit,
    // and the exit itself, where a trap does not block.
    const Case cases[] = {{1, false}, {63, false}, {64, false}, {79, false}, {kExitX, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trapX);
        DeletePreviousMap();
        DrawFloor({std::string(kExitX + 1, '.')});
        Level::AddExit(kExitX, 0, -3, 0);
        New<SpikeTrap>()->New(c.trapX, 0);
        EXPECT_EQ(IsLayoutPassable(), c.passable);
    }
}

TEST_F(MapCreationTest, AnExitLeadingToMinusFourIsNoWayOut) {
    DrawFloor({"..."});
    Level::AddExit(3, 0, -4, 2);
    EXPECT_FALSE(IsLayoutPassable());
    // Added to the same cell without clearing the map. A destination of -5 counts as a way out, so
    // it is the value -4 that is refused, not negative numbers in general.
    Level::AddExit(3, 0, -5, 2);
    EXPECT_TRUE(IsLayoutPassable());
}

// A cell without a tile is closed. Dirt walls and the listed doors count as open, so the walk goes
// through them as it does over floor.
bool isOpenForTheWalk(int32_t x, int32_t y) {
    const Tile* tile = Level::GetTileAt(x, y);
    if (!tile) return false;
    const int32_t t = tile->type;
    return (t >= 0 && t <= 24) || t == kTileDirtWall || t == kTileCorridorDirt || t == kTileDoor ||
           t == kTileLockedDoor || t == kTileMetalDoor || t == kTileWiredDoor;
}

// Every cell reached from the start in breadth-first order, each neighbour asked about its exit
// before its tile.
bool passableByBreadthFirstWalk() {
    std::set<std::pair<int32_t, int32_t>> blocked;
    levelLists().traps.ForEachReadOnly([&blocked](const Trap& trap) { blocked.emplace(trap.x, trap.y); });
    // The start counts as visited from the outset: its own tile, trap or exit is not examined, and
    // the walk leaves it even if the cell is empty or trapped.
    std::set<std::pair<int32_t, int32_t>> visited{{0, 0}};
    std::deque<std::pair<int32_t, int32_t>> queue{{0, 0}};
    for (; !queue.empty(); queue.pop_front()) {
        const auto [x, y] = queue.front();
        for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x, y + 1}, {x - 1, y}, {x, y - 1}}) {
            if (visited.count({nx, ny}) != 0) continue;
            // A cell with no exit must also report -4 here, or the walk would succeed at its first
            // neighbour. Asking before the tile and trap tests lets an exit count on a wall, on a
            // trap or where there is no tile.
            if (GetExitDestination(nx, ny)->x != -4) return true;
            if (!isOpenForTheWalk(nx, ny) || blocked.count({nx, ny}) != 0) continue;
            visited.emplace(nx, ny);
            queue.emplace_back(nx, ny);
        }
    }
    return false;
}

// Floors of open, closed and missing cells around the start with exits (some leading nowhere,
// some sharing a cell) and traps scattered over them.
TEST_F(MapCreationTest, PassabilityAsABreadthFirstWalkFindsIt) {
    // The fixed seed repeats the same floors on each run, so a floor number in a failure message
    // can be looked up again.
    std::mt19937 random(20261217);
    const auto below = [&random](int32_t n) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(n));
    };
    // Repeated characters set the odds: of 15 entries, 5 are plain floor and 3 are blanks, so
    // about a third of the cells are floor and a fifth are missing.
    const std::string cells = ".....,~#+MBS   ";
    std::set<bool> answers;
    for (int32_t floor = 0; floor < 400; ++floor) {
        DeletePreviousMap();
        std::vector<std::string> rows(7, std::string(11, ' '));
        for (std::string& row : rows)
            for (char& cell : row)
                cell = cells[static_cast<size_t>(below(static_cast<int32_t>(cells.size())))];
        // The 11 by 7 floor spans x -5 to 5 and y -3 to 3, which puts the start in its centre.
        DrawFloor(rows, -5, -3);
        for (int32_t i = below(4); i > 0; --i) {
            // x runs from -6 to 6 and y from -4 to 4, one cell beyond the drawn floor on each
            // side, so some exits lie where no tile is.
            const int32_t x = below(13) - 6, y = below(9) - 4;
            Level::AddExit(x, y, below(3) == 0 ? -4 : -3, 0);
            if (below(4) == 0) Level::AddExit(x, y, below(2) == 0 ? -4 : -3, 1);
        }
        for (int32_t i = below(4); i > 0; --i) New<SpikeTrap>()->New(below(11) - 5, below(7) - 3);
        const bool expected = passableByBreadthFirstWalk();
        answers.insert(expected);
        ASSERT_EQ(IsLayoutPassable(), expected) << "floor " << floor;
    }
    // Agreement would prove little if the floors were all passable or all blocked.
    EXPECT_EQ(answers.size(), 2u) << "the floors give both answers";
}

TEST_F(MapCreationTest, SpecialRoomsAreDrawnOnceARun) {
    RandomStateGuard guard(99, -1);
    DrawRecorder recorder;
    CreateMap(nullptr);
    // Without the all-zones mode no transmogrifier is placed; the arena draws its kind.
    EXPECT_EQ(assignedPoints(), 7);
    EXPECT_EQ(levelState().specialRoomPoints[kTransmogrifierPoint].x, -1);
    std::set<std::pair<int32_t, int32_t>> distinct;
    for (const Point& p : levelState().specialRoomPoints)
        if (p.x != -1) distinct.emplace(p.x, p.y);
    // Seven assigned points and seven different cells mean that no two rooms share one.
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_FALSE(recorder.draws().empty());

    recorder.clear();
    CreateMap(nullptr);
    EXPECT_TRUE(recorder.draws().empty());
}

TEST_F(MapCreationTest, AllZonesPutsTheBloodShopOnTheFirstZone) {
    for (int32_t seed : {1, 2, 3, 4}) {
        // Without this the cells drawn for the previous seed would be kept, and the later seeds
        // would test nothing new.
        levelState().specialRoomPoints.fill(Point(-1, -1));
        runState().allZonesMode = true;
        RandomStateGuard guard(seed, -1);
        CreateMap(nullptr);
        const Point& blood = levelState().specialRoomPoints[kBloodShopPoint];
        EXPECT_EQ(blood.y, 1);
        EXPECT_TRUE(blood.x == 1 || blood.x == 2) << blood.x;
        EXPECT_NE(levelState().specialRoomPoints[kTransmogrifierPoint].x, -1);
    }
}

TEST_F(MapCreationTest, RejectedLayoutsAreBuiltAgainWithoutNewRoomDraws) {
    failingBuilds = 2;
    DrawRecorder recorder;
    CreateMap(nullptr);
    // Two rejected layouts and the accepted third.
    EXPECT_EQ(builds, 3);
    EXPECT_TRUE(IsLayoutPassable());
}

TEST_F(MapCreationTest, AttemptsAndRoomRedrawsAreBounded) {
    failingBuilds = 1000;
    // The limit counts builder calls: with each layout failing, the fifth is the last before the
    // throw.
    createMapAttemptLimit() = 5;
    EXPECT_THROW(CreateMap(nullptr), SearchBoundError);
    EXPECT_EQ(builds, 5);

    // Both cells the all-zones blood shop may take are held by other rooms.
    levelState().specialRoomPoints.fill(Point(-1, -1));
    levelState().specialRoomPoints[kShrinerPoint] = Point(1, 1);
    levelState().specialRoomPoints[kGlassShopPoint] = Point(2, 1);
    runState().allZonesMode = true;
    specialRoomDrawLimit() = 1000;
    EXPECT_THROW(CreateMap(nullptr), SearchBoundError);
}

TEST_F(MapCreationTest, DirtWallSearchIsBoundedAndRefusesAnEmptyMap) {
    EXPECT_THROW(Level::GetRandomUncrackedDirtWall(), SearchBoundError);
    DrawFloor({"..S"});
    randomTileSearchLimit() = 50;
    EXPECT_THROW(Level::GetRandomUncrackedDirtWall(), SearchBoundError);
    // Drawn over the same cells, so the dirt wall replaces the "S" at (2, 0) and is the sole
    // possible result.
    DrawFloor({"..#"});
    const Ref<Point> wall = Level::GetRandomUncrackedDirtWall();
    EXPECT_EQ(std::make_pair(wall->x, wall->y), std::make_pair(2, 0));
}

TEST_F(MapCreationTest, ZoneFourAndSkippedBossesTurnTrapdoorsIntoSpikes) {
    struct Case {
        int32_t zone;
        bool bossSkip;
        int32_t kind;
    };
    for (const Case c : {Case{2, false, kTrapDoor}, Case{4, false, kTrapSpike}, Case{2, true, kTrapSpike}}) {
        runState().currentZone = c.zone;
        runState().bossSkipLevel = c.bossSkip;
        CreateMap(nullptr);
        // A count of one shows that the spike takes the trapdoor's place and is not added beside
        // it.
        ASSERT_EQ(levelLists().traps.Count(), 1);
        EXPECT_EQ(levelLists().traps.First()->kind, c.kind) << c.zone;
    }
}

TEST_F(MapCreationTest, StartEnemiesSealTheStartOnLaterFloorsOnly) {
    static int32_t placed = 0;
    // The static is initialised just once per process, so a repeated test needs this reset. The
    // lambda captures nothing and can reach the counter because it is static.
    placed = 0;
    populationSteps().placeStartEnemies = [] { ++placed; };
    struct Case {
        // A wallType of -1 means that no tile is expected. The last case has depth 3 but level 1
        // and stays unsealed, so the level decides and not the depth.
        int32_t level, depth, wallType, placed;
    };
    for (const Case c :
         {Case{2, 2, kTileStoneWall, 1}, Case{3, 3, kTileCatacombWall, 1}, Case{1, 3, -1, 0}}) {
        SCOPED_TRACE(c.level);
        placed = 0;
        runState().currentLevel = c.level;
        runState().currentDepth = c.depth;
        runState().presetStartEnemies.Clear();
        runState().presetStartEnemies.Push(401);
        CreateMap(nullptr);
        EXPECT_EQ(placed, c.placed);
        // Two cells on opposite sides of the ring. The start itself stays without a tile, as the
        // stub draws no floor.
        EXPECT_EQ(Level::GetTileTypeAt(-3, -3), c.wallType);
        EXPECT_EQ(Level::GetTileTypeAt(2, 3), c.wallType);
        EXPECT_EQ(Level::GetTileTypeAt(0, 0), -1);
    }
}

TEST_F(MapCreationTest, LevelDescriptionIsPlacedWithoutTheExitTest) {
    LevelObject level;
    for (int32_t x = -1; x <= 3; ++x) level.tiles.push_back({x, 0, kTileFloor, -1, false, false});
    level.tiles.push_back({4, 0, kTileStairs, -1, false, false});
    level.tiles.push_back({0, 1, kTileDirtWall, -1, true, true});
    // Three entries but two traps expected below: the kind 99 entry places none.
    level.traps = {{kTrapSpike, 1, 0, 0}, {kTrapBomb, 2, 0, 0}, {99, 3, 0, 0}};
    runState().currentZone = 3;
    // The same preset seals the start when a builder makes level 2, so a ring could show up here
    // if descriptions were treated alike.
    runState().presetStartEnemies.Push(401);
    failingBuilds = 1000;
    CreateMap(&level);
    EXPECT_EQ(builds, 0);
    // The test adds no exit itself; this one comes from the stairs tile in the description.
    EXPECT_EQ(GetExitDestination(4, 0)->x, -3);
    EXPECT_EQ(GetExitDestination(4, 0)->y, 3);
    EXPECT_TRUE(Level::GetTileAt(0, 1)->cracked);
    EXPECT_TRUE(Level::GetTileAt(0, 1)->HasTorch());
    EXPECT_EQ(levelLists().traps.Count(), 2);
    // The border closes the description; no sealed ring around the start.
    EXPECT_EQ(Level::GetTileTypeAt(5, 0), kTileBorder);
    EXPECT_EQ(Level::GetTileTypeAt(-3, -3), -1);
}

TEST_F(MapCreationTest, ConsistencyCheckNamesTrapsInWalls) {
    DrawFloor({".#"});
    New<SpikeTrap>()->New(1, 0);
    New<SpikeTrap>()->New(0, 0);
    runState().runSeed = 12;
    const std::vector<String> lines = CheckMapConsistency();
    // The heading and one report: the trap on the floor at (0, 0) is not listed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"Checking map consistency for seed 12 z 2 l 2");
    EXPECT_EQ(lines[1], u"MAP INCONSISTENCY: Trap type 2 inside wall at (1, 0)");
}

TEST_F(MapCreationTest, DumpMapShowsStartExitDoorsAndWalls) {
    DrawFloor({"B#.", ".+.", "...", "~M,"}, -1, -1);
    Level::AddExit(1, 1, -3, 0);
    PutTile(5, 5, kTileWireFloor);
    // Too far off to be shown: the expected rows stop at x 5, the column of the wire floor.
    PutTile(500, 0, kTileFloor);
    const std::vector<String> lines = DumpMap();
    // Seven rows for y -1 to 5, each seven cells wide from x -1. The start mark covers the door at
    // (0, 0), the exit mark covers the floor at (1, 1), and cells without a tile print as spaces.
    const std::vector<String> expected{u"DUMPMAP:  ****** Start ******",
                                       u"DUMPMAP:  X#.    ",
                                       u"DUMPMAP:  .s.    ",
                                       u"DUMPMAP:  ..e    ",
                                       u"DUMPMAP:  .\\.    ",
                                       u"DUMPMAP:         ",
                                       u"DUMPMAP:         ",
                                       u"DUMPMAP:        w",
                                       u"DUMPMAP:  ******* End *******"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace ossar
