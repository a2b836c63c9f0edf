/*
 * These tests lay walls in rows, set the run's position with setRun and let AddStoneWalls or
 * AddHarderStoneWalls convert a share of them. Each result is checked twice, by counting the
 * converted tiles and by comparing the exact ranges drawn. The ranges show how many candidates
 * there were and that each conversion removes one from the list.
 */
#include <gtest/gtest.h>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/StoneWalls.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::PutTile;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// The defaults let a case name only what it varies: {1, 3} sets zone and level and leaves depth 1
// without all zones.
struct RunValues {
    int32_t zone = 1;
    int32_t level = 1;
    int32_t depth = 1;
    bool allZones = false;
};

// Writes all four fields, so nothing of an earlier case remains in the shared run state.
void setRun(const RunValues& r) {
    RunState& run = runState();
    run.currentZone = r.zone;
    run.currentLevel = r.level;
    run.currentDepth = r.depth;
    run.allZonesMode = r.allZones;
}

// n plain dirt walls in one row.
void dirtWalls(int32_t n) {
    for (int32_t x = 0; x < n; ++x) PutTile(x, 0, kTileDirtWall);
}

int32_t countType(int32_t type) {
    int32_t n = 0;
    levelState().tileMap.ForEach([&](const Ref<Tile>& t) { n += t->type == type ? 1 : 0; });
    return n;
}

// (0, n - 1), (0, n - 2), ... for k conversions.
Ranges shrinkingDraws(int32_t n, int32_t k, bool imageDraw = false) {
    Ranges out;
    for (int32_t i = 0; i < k; ++i) {
        // For n = 100 and k = 2 this gives (0, 99) and (0, 98). With imageDraw, a draw of 0..1
        // follows each index draw instead of coming at the end.
        out.emplace_back(0, n - 1 - i);
        if (imageDraw) out.emplace_back(0, 1);
    }
    return out;
}

class StoneWallsTest : public test::LevelTest {};

TEST_F(StoneWallsTest, StoneFractionTruncatesTheDoubleProduct) {
    struct Case {
        RunValues run;
        int32_t walls;
        int32_t stones;
    };
    // Floor 7 of zone 2 gives the same 20 stones as floor 3 of zone 1. For 200 walls at 0.21 the
    // product lies just under 42 and is cut to 41.
    const Case cases[] = {
        {{1, 1}, 100, 7},
        {{1, 2}, 100, 14},
        {{1, 3}, 100, 20},
        {{2, 7}, 100, 20},
        // 0.21, 0.27 and 0.33 as floats lie just below, so 100 walls give one fewer.
        {{1, 1, 1, true}, 100, 20},
        {{1, 2, 1, true}, 100, 26},
        {{1, 3, 1, true}, 100, 32},
        {{1, 1, 1, true}, 200, 41},
        {{1, 1}, 12, 0},
        {{1, 1}, 13, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "floor " << c.run.level << " allZones " << c.run.allZones << " walls " << c.walls);
        // Removes the tiles of the previous case. Otherwise the row of 12 would still be followed
        // by walls left from the row of 200.
        test::LevelTest::TearDown();
        setRun(c.run);
        dirtWalls(c.walls);
        DrawRecorder draws;
        AddStoneWalls();
        EXPECT_EQ(countType(kTileStoneWall), c.stones);
        EXPECT_EQ(draws.ranges(), shrinkingDraws(c.walls, c.stones));
    }
}

TEST_F(StoneWallsTest, HarderFractionByZoneFloorAndDepth) {
    struct Case {
        RunValues run;
        float fraction;
    };
    // In zone 3 from depth 6 on, the listed floors add a hundredth each, and floor 20 stops at
    // 0.1. At depth 4, floor 5 gives just 0.01, as do the zone 4 rows.
    const Case cases[] = {
        {{3, 2, 6}, 0.02f},  {{3, 3, 7}, 0.03f}, {{3, 4, 8}, 0.04f},  {{4, 4, 12}, 0.01f},
        {{4, 2, 10}, 0.01f}, {{3, 1, 4}, 0.01f}, {{3, 5, 4}, 0.01f},  {{3, 5, 9}, 0.05f},
        {{3, 7, 9}, 0.07f},  {{3, 20, 9}, 0.1f}, {{4, 5, 13}, 0.01f}, {{3, 0, 9}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zone " << c.run.zone << " floor " << c.run.level << " depth " << c.run.depth);
        setRun(c.run);
        // An exact comparison: the function must produce the same float as the literal, not merely
        // a close one.
        EXPECT_EQ(HarderStoneWallFraction(), c.fraction);
    }
}

TEST_F(StoneWallsTest, HarderStoneAtOneHundredthNeeds150Walls) {
    // 0.01 as a float lies slightly below a hundredth, so 100 walls give just under 1 and are cut
    // to 0, while 150 give about 1.5 and convert one.
    for (auto [walls, converted] : std::vector<std::pair<int32_t, int32_t>>{{100, 0}, {150, 1}}) {
        test::LevelTest::TearDown();
        setRun({3, 1, 1});
        dirtWalls(walls);
        DrawRecorder draws;
        AddHarderStoneWalls();
        EXPECT_EQ(countType(kTileCatacombWall), converted);
        EXPECT_EQ(draws.ranges(),
                  shrinkingDraws(walls, converted, true));  // the crypt image picks one of two
    }
}

// Only plain dirt walls count: stone, cracked, border, door, shop and metal-door walls do not.
TEST_F(StoneWallsTest, CandidatesAreUncrackedDirtWalls) {
    setRun({3, 3, 3});
    dirtWalls(50);
    // These walls extend the same row, so if they counted, the first draw would be 0..59 instead
    // of 0..49.
    for (int32_t x = 50; x < 60; ++x) PutTile(x, 0, kTileDirtWall)->cracked = true;
    const int32_t others[] = {kTileStoneWall, kTileBorder,       kTileDoor,  kTileShopWall,
                              kTileMetalDoor, kTileCatacombWall, kTileFloor, kTileCrackedShopWall};
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t x = 0; x < 30; ++x) PutTile(x, 1 + i, others[i]);
    DrawRecorder draws;
    AddStoneWalls();  // 50 x 0.2 = 10
    EXPECT_EQ(draws.ranges(), shrinkingDraws(50, 10));
    for (int32_t x = 50; x < 60; ++x) EXPECT_EQ(Level::GetTileTypeAt(x, 0), kTileDirtWall);
    // Drops the ten draws of the first pass so that the second is compared alone.
    draws.clear();
    AddHarderStoneWalls();  // the 40 dirt walls left x 0.03 = 1.2
    EXPECT_EQ(draws.ranges(), shrinkingDraws(40, 1, true));
}

TEST_F(StoneWallsTest, AtMost4999Conversions) {
    setRun({1, 3});
    // The uncapped result would be 5000, one more than the limit, so the smallest possible
    // overshoot is tested.
    dirtWalls(25000);  // 25000 x 0.2 = 5000
    DrawRecorder draws;
    AddStoneWalls();
    EXPECT_EQ(countType(kTileStoneWall), kMaxWallConversions);
    // One draw per conversion also shows that nothing is drawn once the limit is reached.
    EXPECT_EQ(draws.draws().size(), static_cast<size_t>(kMaxWallConversions));
}

}  // namespace
}  // namespace ossar
