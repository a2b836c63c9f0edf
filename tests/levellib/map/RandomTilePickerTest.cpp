#include <gtest/gtest.h>

#include <utility>

#include "levellib/map/Level.h"
#include "levellib/map/RandomTilePicker.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PutTile;

class RandomTilePickerTest : public test::LevelTest {
protected:
    // The picker and the search on the map, each from the same seeds: the same cells and the
    // same draws.
    void expectSamePicks(RandomTilePicker& picker, int32_t type) {
        for (int32_t seed = 1; seed <= 40; ++seed) {
            SeedRandom(seed);
            const Ref<Point> expected = GetRandomTileOfTypeEx(type, true);
            const int32_t seedAfterSearch = randomState().randomSeed;
            SeedRandom(seed);
            const Tile& picked = picker.Pick(type, true);
            ASSERT_EQ(std::make_pair(picked.x, picked.y), std::make_pair(expected->x, expected->y)) << seed;
            ASSERT_EQ(randomState().randomSeed, seedAfterSearch) << seed;
        }
    }
};

TEST_F(RandomTilePickerTest, PicksAsTheSearchWhileTheMapChanges) {
    DrawFloor({"#..#.", ".##..", "#...#", "..#.."});
    RandomTilePicker picker(levelState().tileMap);
    expectSamePicks(picker, kTileDirtWall);
    PutTile(7, 1, kTileDirtWall);  // a new column
    PutTile(1, 6, kTileFloor);     // a longer column
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(0, 0, kTileFloor, -1);  // replaced in its cell: the new tile is read
    Level::SetTileAt(2, 2, kTileDirtWall, -1);
    expectSamePicks(picker, kTileDirtWall);
    expectSamePicks(picker, kTileAnyWallButCorridorDirt);
}

TEST_F(RandomTilePickerTest, EmptyMapIsRefused) {
    RandomTilePicker picker(levelState().tileMap);
    EXPECT_THROW(picker.Pick(kTileDirtWall, true), SearchBoundError);
}

}  // namespace
}  // namespace ossar
