/*
 * Checks floor generation by building whole maps from fixed seeds and by running two of its steps,
 * exit placement and wall filling, on small drawn floors. For whole maps, the run state and the
 * random guard are set first and CreateMap runs after them. The tests then read the outcome mostly
 * from the shared level state and level lists.
 */
#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/NPC.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/RoomData.h"
#include "levellib/map/ZoneOneBuilder.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::GenerationTest;
using test::RandomStateGuard;

class ZoneOneBuilderTest : public GenerationTest {};

TEST_F(ZoneOneBuilderTest, FloorsOverASeedTableArePassableAndClosed) {
    int32_t npcs = 0;
    for (int32_t seed : {1, 2, 3, 77, 20261216}) {
        SCOPED_TRACE(seed);
        runState().currentZone = 1;
        runState().currentDepth = 1;
        runState().currentLevel = 2;
        // Has to be in place before CreateMap draws anything, so that a failure can be repeated
        // from the seed in the trace.
        RandomStateGuard guard(seed, -1);
        CreateMap(nullptr);
        EXPECT_TRUE(IsLayoutPassable());
        EXPECT_EQ(levelState().exitMap.Count(), 1);
        test::ExpectEnclosedFloor();
        int32_t exitRooms = 0;
        for (const Ref<RoomData>& room : levelState().rooms) exitRooms += room->exitRoom ? 1 : 0;
        EXPECT_EQ(exitRooms, 1);
        levelLists().npcs.ForEach([](const Ref<NPC>& npc) {
            EXPECT_NE(Level::GetTileTypeAt(npc->x, npc->y), kTileFloor);
            EXPECT_FALSE(Level::IsNextToDoor(npc->x, npc->y));
        });
        // Summed over the seeds, since a single layout may hold no NPC; only the total has to be
        // above zero.
        npcs += levelLists().npcs.Count();
        int32_t stairs = 0;
        levelState().tileMap.ForEach([&](const Ref<Tile>& t) { stairs += t->type == kTileMinibossStairs; });
        EXPECT_EQ(stairs, 1);
    }
    // Merlin stands on floor 2 of most layouts, never on plain floor.
    EXPECT_GT(npcs, 0);
}

TEST_F(ZoneOneBuilderTest, TheExtraRoomFlagAddsRoomSeven) {
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        runState().zoneBuilderOption = extra;
        runState().currentLevel = 2;
        // Both passes use seed 11, so the flag alone accounts for 5 or 6 chain rooms.
        RandomStateGuard guard(11, -1);
        CreateMap(nullptr);
        int32_t chainRooms = 0, shops = 0;
        for (const Ref<RoomData>& room : levelState().rooms) {
            chainRooms += room->kind != 3 && room->kind != 5 && room->kind != 7 ? 1 : 0;
            shops += room->kind == 3 ? 1 : 0;
        }
        EXPECT_EQ(chainRooms, extra ? 6 : 5);
        EXPECT_EQ(shops, 1);
    }
}

TEST_F(ZoneOneBuilderTest, PlaceExitWithoutPlainFloorGivesUpAfter499Tries) {
    DrawFloor({"#####", "#,,,#", "#####"});
    RoomData room(0, 0, 5, 3, 0, true);
    DrawRecorder recorder;
    EXPECT_FALSE(PlaceExit(room));
    // Each try draws a column in 0 to 4 and then a row in 0 to 2, the room's 5 x 3 size less one,
    // so 499 tries make 998 draws.
    ASSERT_EQ(recorder.draws().size(), 499u * 2u);
    for (size_t i = 0; i < recorder.draws().size(); i += 2) {
        EXPECT_EQ(recorder.ranges()[i], std::make_pair(0, 4));
        EXPECT_EQ(recorder.ranges()[i + 1], std::make_pair(0, 2));
    }
    EXPECT_EQ(levelState().exitMap.Count(), 0);
}

TEST_F(ZoneOneBuilderTest, PlaceExitNeverAboveAWallNorBesideADoor) {
    // The bottom row stands above walls and the cells beside the door touch it.
    for (int32_t seed : {1, 5, 9, 13}) {
        SCOPED_TRACE(seed);
        // Each pass draws the same floor again, so the previous map goes first; an old exit could
        // otherwise be the one picked up below.
        DeletePreviousMap();
        DrawFloor({"#######", "#..+..#", "#.....#", "#.....#", "#######"});
        RoomData room(0, 0, 7, 5, 0, true);
        RandomStateGuard guard(seed, -1);
        ASSERT_TRUE(PlaceExit(room));
        Ref<Point> exit;
        levelState().exitMap.ForEachUntil([&](const Point& p, const Point&) {
            exit = NewPoint(p.x, p.y);
            return true;
        });
        ASSERT_NE(exit, nullptr);
        // Row 3 is ruled out by the wall in row 4, which leaves rows 1 and 2 for the exit.
        EXPECT_FALSE(IsWallAt(exit->x, exit->y + 1, false));
        EXPECT_FALSE(Level::IsNextToDoor(exit->x, exit->y));
        EXPECT_EQ(Level::GetTileTypeAt(exit->x, exit->y), kTileMinibossStairs);
    }
}

TEST_F(ZoneOneBuilderTest, FillWallsAroundFloorClosesEveryNeighbour) {
    DrawFloor({". .", "   ", "  ."});
    FillWallsAroundFloor();
    test::ExpectEnclosedFloor();
    int32_t walls = 0;
    // The two cells in the top row share a column of neighbours, giving 5 x 3. The cell in the
    // bottom row adds only two rows of three, because the row above it is already counted.
    levelState().tileMap.ForEach([&](const Ref<Tile>& t) { walls += t->type == kTileCorridorDirt; });
    // The 5 x 3 and 3 x 2 blocks around the cells, less the three floor cells.
    EXPECT_EQ(walls, 15 + 6 - 3);
}

}  // namespace
}  // namespace ossar
