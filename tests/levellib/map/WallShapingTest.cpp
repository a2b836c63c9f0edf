/*
 * Hand-laid maps are run through the wall passes one at a time: padding, thinning, flooring,
 * pillars and torches, with a last check on the distance to the nearest NPC. A test lays tiles
 * with DrawFloor or PutTile, runs one pass and reads the result back from the tile map, which the
 * passes change in place. Where draws matter, a DrawRecorder is made just before the pass, so
 * draws made while laying the map stay out of its list. Loops over cases call DeletePreviousMap
 * first, because tiles left from the last case would be counted again.
 */
#include <gtest/gtest.h>

#include <set>

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/WallShaping.h"
#include "levellib/runtime/Util.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::PictureOf;
using test::PutTile;
using test::RandomStateGuard;

class WallShapingTest : public test::LevelTest {};

int32_t countType(int32_t type) {
    int32_t n = 0;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) { n += tile->type == type ? 1 : 0; });
    return n;
}

// Replays one padding step from its two draws: a picks the axis, 0 for x, and s the sign, 0 for
// +1. Draws 1 and 0 from (0, 0) give (0, 1). The point is taken by value, so the caller's own
// point stays as it was.
Point step(Point p, int32_t a, int32_t s) {
    (a == 0 ? p.x : p.y) += s == 0 ? 1 : -1;
    return p;
}

TEST_F(WallShapingTest, PadWallsWalksTwoStepsFromASingleWall) {
    for (int32_t seed : {1, 7, 42, 1234, 99991}) {
        SCOPED_TRACE(seed);
        DeletePreviousMap();
        PutTile(0, 0, kTileDirtWall);
        RandomStateGuard guard(seed, -1);
        DrawRecorder recorder;
        PadWalls();
        // Ends the test on a shorter list, because the first four draws are read by index below.
        ASSERT_GE(recorder.draws().size(), 4u);
        const auto& d = recorder.draws();
        const Point first = step(Point(0, 0), d[0].result, d[1].result);
        const Point second = step(first, d[2].result, d[3].result);
        std::set<std::pair<int32_t, int32_t>> expected{{first.x, first.y}};
        // The second step may lead straight back: draws 0, 0, 0, 1 go to (1, 0) and then to (0,
        // 0), where the wall already stands, so one padded cell is expected instead of two.
        if (second.x != 0 || second.y != 0) expected.emplace(second.x, second.y);
        std::set<std::pair<int32_t, int32_t>> made;
        levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
            if (tile->type == kTileCorridorDirt) made.emplace(tile->x, tile->y);
        });
        EXPECT_EQ(made, expected);
        EXPECT_TRUE(levelState().paddingPoints.empty());
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(std::make_pair(d[i].lo, d[i].hi), std::make_pair(0, 1));
    }
}

TEST_F(WallShapingTest, PadWallsSkipsFloorsAndLinkedMetalDoors) {
    DrawFloor({"..."});
    Tile* door = PutTile(5, 5, kTileMetalDoor);
    door->doorOpenBeat = 3;
    DrawRecorder recorder;
    PadWalls();
    // A lone dirt wall costs at least four draws, so an empty list shows that neither the floors
    // nor the door were padded.
    EXPECT_TRUE(recorder.draws().empty());
}

// A row of walls above a row of floor: every wall is a candidate next to floor.
void drawWallRow(int32_t walls) {
    DrawFloor({std::string(static_cast<size_t>(walls), '#'), std::string(static_cast<size_t>(walls), '.')});
}

TEST_F(WallShapingTest, RemovalCountIsTheDoubleProductTruncated) {
    struct Case {
        int32_t walls;
        float fraction;
        int32_t removed;
    };
    // 0.45f x 20 in float would be 9; in double it is 8.99999976.
    for (const Case c : {Case{20, 0.45f, 8}, Case{39, 0.025f, 0}, Case{40, 0.025f, 1}, Case{10, 0.45f, 4}}) {
        SCOPED_TRACE(testing::Message() << c.walls << " x " << c.fraction);
        DeletePreviousMap();
        drawWallRow(c.walls);
        DrawRecorder recorder;
        RemoveSomeWallsAwayFromCorridors(c.fraction, false, 1);
        // The lower row already holds as many floor tiles as there are walls, and a removed wall
        // turns into floor: 20 walls at 0.45f end as 28 floor tiles.
        EXPECT_EQ(countType(kTileFloor), c.walls + c.removed);
        // 39 x 0.025f is about 0.975 and truncates to 0, and then not even a candidate is drawn.
        if (c.removed == 0) {
            EXPECT_TRUE(recorder.draws().empty());
        }
    }
}

TEST_F(WallShapingTest, RemovalCandidatesByTypeAndDigStrength) {
    struct Case {
        bool include101;
        int32_t maxDig;
        int32_t candidates;
    };
    // Dirt 1, stone 2, catacomb 3; the fraction 1 removes every candidate.
    for (const Case c : {Case{false, 1, 1}, Case{true, 1, 2}, Case{true, 3, 4}, Case{false, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.include101 << " " << c.maxDig);
        DeletePreviousMap();
        DrawFloor({"#SC", "..."});
        // The fourth column is a corridor wall above a floor. It counts with include101 alone,
        // which raises the candidates from 1 to 2 at dig strength 1 and makes them 4 at strength
        // 3.
        PutTile(3, 0, kTileCorridorDirt);
        PutTile(3, 1, kTileFloor);
        const int32_t before = countType(kTileFloor);
        RemoveSomeWallsAwayFromCorridors(1.0f, c.include101, c.maxDig);
        EXPECT_EQ(countType(kTileFloor) - before, c.candidates);
    }
}

TEST_F(WallShapingTest, WallBesideADoorwayCostsATryAndStays) {
    // The wall at (0, 0) touches the corridor (type 1) below; it is the only candidate.
    DrawFloor({"#", ","});
    DrawRecorder recorder;
    RemoveSomeWallsAwayFromCorridors(1.0f, false, 1);
    EXPECT_EQ(PictureOf(0, 0, 1, 2), (std::vector<std::string>{"#", ","}));
    // One candidate gives the range 0 to 0, and the single entry shows that a refused try is not
    // repeated.
    EXPECT_EQ(recorder.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

TEST_F(WallShapingTest, FloorAllType101Walls) {
    PutTile(0, 0, kTileCorridorDirt);
    PutTile(1, 0, kTileDirtWall);
    PutTile(2, 0, kTileCorridorDirt);
    Level::FloorAllType101Walls();
    EXPECT_EQ(PictureOf(0, 0, 3, 1), (std::vector<std::string>{".#."}));
}

TEST_F(WallShapingTest, PillarsOnlyInOpenSpaceAndAtMostTheCandidates) {
    // An 11 x 11 hall; the player stands in a corner, so cells within 6 of it are refused.
    std::vector<std::string> rows(13, std::string(13, '.'));
    rows.front() = rows.back() = std::string(13, '#');
    for (auto& row : rows) row.front() = row.back() = '#';
    rows[1][1] = '@';
    DrawFloor(rows);
    AddSomePillarsInOpenSpace();
    int32_t pillars = 0;
    for (int32_t x = 2; x <= 10; ++x)
        for (int32_t y = 2; y <= 10; ++y)
            if (Level::GetTileTypeAt(x, y) == kTileDirtWall) {
                ++pillars;
                EXPECT_GT(GetDistance(x, y, 1, 1), 6.0f);
            }
    EXPECT_EQ(pillars, 6);

    // A 5 x 3 hall has three cells away from its 20 walls.
    DeletePreviousMap();
    // Drawn from (20, 20), far more than 6 cells from (1, 1), where the player stood above. The 20
    // walls are two rows of 7 and two columns of 3; the three cells that touch none of them are
    // (22, 22) to (24, 22).
    DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#######"}, 20, 20);
    AddSomePillarsInOpenSpace();
    EXPECT_EQ(countType(kTileDirtWall), 20 + 3);
}

TEST_F(WallShapingTest, TorchesKeepTheirSpacingAndMakeEveryTry) {
    // Dirt walls on the left, shop walls on the right: both kinds the tries ask for exist.
    DrawFloor(std::vector<std::string>(30, std::string(15, '#')));
    for (int32_t x = 15; x < 30; ++x)
        for (int32_t y = 0; y < 30; ++y) PutTile(x, y, kTileShopWall);
    DrawRecorder recorder;
    PlaceTorchesAnywhere();
    std::vector<const Tile*> torches;
    levelState().tileMap.ForEach([&](const Ref<Tile>& tile) {
        if (tile->HasTorch()) torches.push_back(tile.get());
    });
    // Without enough torches the spacing loop below would pass with nothing to compare.
    ASSERT_GT(torches.size(), 5u);
    for (size_t i = 0; i < torches.size(); ++i)
        for (size_t j = i + 1; j < torches.size(); ++j)
            EXPECT_GE(GetDistance(torches[i]->x, torches[i]->y, torches[j]->x, torches[j]->y), 4.0f);
    int32_t typeChoices = 0;
    // Each try opens with the wall-type draw (0, 1).
    for (const auto& d : recorder.draws()) typeChoices += d.lo == 0 && d.hi == 1 ? 1 : 0;
    // A lower bound, because other draws over 0 to 1 would be counted along with the type choices.
    EXPECT_GE(typeChoices, 5000);
}

TEST_F(WallShapingTest, DistanceToNearestNpcIgnoresAnEmptyList) {
    EXPECT_EQ(DistanceToNearestNPC(0, 0), 99999.0f);
}

}  // namespace
}  // namespace ossar
