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
    void expectSamePicks(RandomTilePicker& picker, int32_t type, bool refuseCracked = true) {
        for (int32_t seed = 1; seed <= 40; ++seed) {
            SeedRandom(seed);
            const Ref<Point> expected = GetRandomTileOfTypeEx(type, refuseCracked);
            const int32_t seedAfterSearch = randomState().randomSeed;
            SeedRandom(seed);
            const Tile& picked = picker.Pick(type, refuseCracked);
            ASSERT_EQ(std::make_pair(picked.x, picked.y), std::make_pair(expected->x, expected->y))
                << seed << " type " << type << " refuse cracked " << refuseCracked;
            ASSERT_EQ(randomState().randomSeed, seedAfterSearch) << seed;
        }
    }
};

TEST_F(RandomTilePickerTest, PicksAsTheSearchWhileTheMapChanges) {
    DrawFloor({"#..#.", ".##..", "#...#", "..#.."});
    RandomTilePicker picker(levelState());
    expectSamePicks(picker, kTileDirtWall);
    PutTile(7, 1, kTileDirtWall);  // a new column
    PutTile(1, 6, kTileFloor);     // a longer column
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(0, 0, kTileFloor, -1);  // replaced in its cell: the new tile is read
    Level::SetTileAt(2, 2, kTileDirtWall, -1);
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(4, 2, kTileFloor, -1);  // a column without a wall of the type, then with one
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(4, 0, kTileDirtWall, -1);
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(4, 0, kTileFloor, -1);
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(4, 3, kTileDirtWall, -1);
    expectSamePicks(picker, kTileDirtWall);
    expectSamePicks(picker, kTileAnyWallButCorridorDirt);
}

TEST_F(RandomTilePickerTest, AColumnThatGainsACellOfTheKindIsSearchedAgain) {
    DrawFloor({"#.#", "..#", "#.#"});  // the middle column without a wall
    RandomTilePicker picker(levelState());
    expectSamePicks(picker, kTileDirtWall);
    Level::SetTileAt(1, 1, kTileDirtWall, -1);
    expectSamePicks(picker, kTileDirtWall);
}

TEST_F(RandomTilePickerTest, CrackedTilesAreRefusedOnlyWhenAsked) {
    DrawFloor({"#S#.S", "S##.#", "#.S#S", "##S.#"});
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}, {4, 2}, {0, 3}, {3, 2}})
        Level::GetTileAt(x, y)->MakeCracked();
    // Cracked and whole walls of a type whose kind lies far from the others.
    PutTile(6, 0, 2000000000)->MakeCracked();
    PutTile(6, 1, 2000000000);
    PutTile(6, 2, -2000000000);
    RandomTilePicker picker(levelState());
    const int32_t types[] = {kTileDirtWall, kTileStoneWall, kTileFloor, 2000000000, -2000000000};
    for (const int32_t type : types) {
        expectSamePicks(picker, type, true);
        expectSamePicks(picker, type, false);
    }
    Level::SetTileAt(1, 0, kTileDirtWall, -1);  // a whole wall where a cracked one was
    expectSamePicks(picker, kTileDirtWall, true);
}

TEST_F(RandomTilePickerTest, EmptyMapIsRefused) {
    RandomTilePicker picker(levelState());
    EXPECT_THROW(picker.Pick(kTileDirtWall, true), SearchBoundError);
}

}  // namespace
}  // namespace ossar
