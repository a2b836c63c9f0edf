#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/map/RandomTilePicker.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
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

// What a pick leaves: the cell taken ((-1, -1) when the bound was used up), the generator state and,
// when watched, the draws.
struct PickOutcome {
    std::pair<int32_t, int32_t> cell;
    int32_t seed;
    int32_t saved;
    std::vector<test::Draw> draws;
    bool operator==(const PickOutcome&) const = default;
};

template <class Pick>
PickOutcome outcomeOf(int32_t seed, bool savedSeedPending, bool watched, Pick&& pick) {
    SeedRandom(seed);
    if (savedSeedPending) (void)RandomIntInRangeSaved(0, 9, false);
    std::optional<test::DrawRecorder> recorder;
    if (watched) recorder.emplace();
    PickOutcome outcome{{-1, -1}, 0, 0, {}};
    try {
        const Tile& tile = pick();
        outcome.cell = {tile.x, tile.y};
    } catch (const SearchBoundError&) {
    }
    outcome.seed = randomState().randomSeed;
    outcome.saved = randomState().savedRandomSeed;
    if (recorder) outcome.draws = recorder->draws();
    return outcome;
}

TEST_F(RandomTilePickerTest, EveryStartingStateAndBoundEndsAsTheSearchDoes) {
    // Two walls in four columns: many tries, many in columns without a wall.
    DrawFloor({"#...", "....", "..#.", "...."});
    RandomTilePicker picker(levelState());
    struct Case {
        bool savedSeedPending;
        int64_t limit;
        bool watched;
    };
    const Case cases[] = {{false, kRandomTileSearchLimit, false},
                          {true, kRandomTileSearchLimit, false},
                          {false, kRandomTileSearchLimit, true},
                          {true, kRandomTileSearchLimit, true},
                          {true, 0, false},
                          {true, 1, false},
                          {false, 1, false},
                          {true, 2, false},
                          {false, 5, false},
                          {true, 5, true},
                          {true, 0, true}};
    for (const Case& c : cases) {
        randomTileSearchLimit() = c.limit;
        int32_t boundUsedUp = 0;
        for (int32_t seed = 1; seed <= 60; ++seed) {
            const PickOutcome expected = outcomeOf(seed, c.savedSeedPending, c.watched, [] {
                return std::cref(PickRandomTile(levelState().tileMap, kTileDirtWall, true));
            });
            const PickOutcome got = outcomeOf(seed, c.savedSeedPending, c.watched, [&] {
                return std::cref(static_cast<const Tile&>(picker.Pick(kTileDirtWall, true)));
            });
            ASSERT_EQ(got, expected) << "seed " << seed << " pending " << c.savedSeedPending << " limit "
                                     << c.limit << " watched " << c.watched;
            boundUsedUp += expected.cell.first < 0 ? 1 : 0;
        }
        EXPECT_EQ(boundUsedUp > 0, c.limit <= 5) << c.limit;  // the table reaches the bound where it means to
    }
    randomTileSearchLimit() = kRandomTileSearchLimit;
}

TEST_F(RandomTilePickerTest, EmptyMapIsRefused) {
    RandomTilePicker picker(levelState());
    EXPECT_THROW(picker.Pick(kTileDirtWall, true), SearchBoundError);
}

}  // namespace
}  // namespace ossar
