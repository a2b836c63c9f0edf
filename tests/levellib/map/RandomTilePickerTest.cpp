#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "levellib/game/GameStatics.h"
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
    // Walls in most columns, and walls in few columns of a wide floor (most tries land in a column
    // without one): in the middle, in the first column, in the last one, and in none (every try
    // refused). Bounds on both sides of the rounds in which tries are made.
    struct Floor {
        std::vector<std::string> rows;
        bool holdsWall;
    };
    const Floor floors[] = {{{"#...", "....", "..#.", "...."}, true},
                            {{"............", ".....#......", ".......#....", "............"}, true},
                            {{"#.........", "..........", "..........", ".........."}, true},
                            {{"..........", "..........", ".........#", "........#."}, true},
                            {{"..........", ".........."}, false}};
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
                          {true, 0, true},
                          {false, 3, false},
                          {true, 4, false},
                          {false, 8, false},
                          {true, 9, true},
                          {false, 37, false}};
    for (const Floor& floor : floors) {
        GameInitGlobals();  // a fresh level for each floor
        DrawFloor(floor.rows);
        RandomTilePicker picker(levelState());
        for (const Case& c : cases) {
            if (!floor.holdsWall && c.limit == kRandomTileSearchLimit) continue;  // ten million tries
            randomTileSearchLimit() = c.limit;
            int32_t boundUsedUp = 0;
            for (int32_t seed = 1; seed <= 60; ++seed) {
                const PickOutcome expected = outcomeOf(seed, c.savedSeedPending, c.watched, [] {
                    return std::cref(PickRandomTile(levelState().tileMap, kTileDirtWall, true));
                });
                const PickOutcome got = outcomeOf(seed, c.savedSeedPending, c.watched, [&] {
                    return std::cref(static_cast<const Tile&>(picker.Pick(kTileDirtWall, true)));
                });
                ASSERT_EQ(got, expected)
                    << "floor " << floor.rows[0] << " seed " << seed << " pending " << c.savedSeedPending
                    << " limit " << c.limit << " watched " << c.watched;
                boundUsedUp += expected.cell.first < 0 ? 1 : 0;
            }
            // The table reaches the bound where it means to.
            if (c.limit <= 5 || !floor.holdsWall) {
                EXPECT_GT(boundUsedUp, 0) << c.limit;
            }
            if (c.limit == kRandomTileSearchLimit) {
                EXPECT_EQ(boundUsedUp, 0);
            }
        }
    }
    randomTileSearchLimit() = kRandomTileSearchLimit;
}

// The seed whose next state is the given one: the step run backwards (the multiplier is odd, so
// it has an inverse modulo 2^32, found by Newton's iteration).
constexpr uint32_t kStepInverse = [] {
    uint32_t inverse = 1664525u;  // right in the low 3 bits; each round doubles them
    for (int32_t round = 0; round < 4; ++round) inverse *= 2u - 1664525u * inverse;
    return inverse;
}();
constexpr uint32_t seedBefore(uint32_t state) { return (state - 1013904223u) * kStepInverse; }
static_assert(lcgNext(seedBefore(0xDEADBEEFu)) == 0xDEADBEEFu);

TEST_F(RandomTilePickerTest, ColumnDrawsAtEveryColumnEdgeEndAsTheSearchDoes) {
    // The first column draw of a search set on each side of every edge between columns, on
    // floors with walls in most columns and in few. The first and last columns holding walls are
    // walls through, so a try landing in them is taken whatever its row: no try the search takes
    // may be refused by its column.
    const std::vector<std::string> floors[] = {{"#...", "....", "..#.", "...."},
                                               {".....#.#...", ".....###...", ".....#.#..."},
                                               {"#........", "#........", "#........"},
                                               {".......##", "........#", "........#"}};
    randomTileSearchLimit() = 3;  // outcomes of the first tries
    for (const std::vector<std::string>& rows : floors) {
        GameInitGlobals();
        DrawFloor(rows);
        RandomTilePicker picker(levelState());
        const auto columns = static_cast<uint64_t>(rows[0].size());
        for (uint64_t c = 0; c <= columns; ++c) {
            const uint64_t edge = ((c << 24) + columns - 1) / columns;  // the column's first draw
            for (const uint64_t draw : {edge - 1, edge}) {
                if (draw >= (uint64_t{1} << 24)) continue;
                for (const uint32_t below : {0u, 128u, 255u}) {
                    const auto seed =
                        static_cast<int32_t>(seedBefore(static_cast<uint32_t>(draw << 8) | below));
                    const PickOutcome expected = outcomeOf(seed, false, false, [] {
                        return std::cref(PickRandomTile(levelState().tileMap, kTileDirtWall, true));
                    });
                    const PickOutcome got = outcomeOf(seed, false, false, [&] {
                        return std::cref(static_cast<const Tile&>(picker.Pick(kTileDirtWall, true)));
                    });
                    ASSERT_EQ(got, expected) << rows[1] << " draw " << draw << " below " << below;
                }
            }
        }
    }
    randomTileSearchLimit() = kRandomTileSearchLimit;
}

TEST_F(RandomTilePickerTest, MarksStayWithTheirCellAndKindUntilTheMapChanges) {
    DrawFloor({"#S#.", "S#S#", "#SS.", ".#.#"});
    Level::GetTileAt(0, 0)->MakeCracked();
    RandomTilePicker picker(levelState());
    struct Ask {
        int32_t type;
        bool refuseCracked;
    };
    // Whole and cracked-too picks of one type are two kinds, each with its own marks.
    const Ask asks[] = {{kTileDirtWall, true}, {kTileStoneWall, true}, {kTileDirtWall, false}};
    std::set<std::tuple<int32_t, bool, int32_t, int32_t>> marked;
    int32_t marksSeen = 0;
    for (int32_t seed = 1; seed <= 120; ++seed) {
        const Ask& ask = asks[static_cast<size_t>(seed) % 3];
        SeedRandom(seed);
        const Tile& tile = picker.Pick(ask.type, ask.refuseCracked);
        const auto key = std::make_tuple(ask.type, ask.refuseCracked, tile.x, tile.y);
        ASSERT_EQ(picker.LastPickMarked(), marked.count(key) == 1) << seed;
        marksSeen += picker.LastPickMarked() ? 1 : 0;
        if (seed % 4 == 0) {
            picker.MarkLastPick();
            marked.insert(key);
        }
    }
    EXPECT_GT(marksSeen, 10);
    // Any wall is searched on the map: never marked.
    picker.Pick(kTileAnyWallButCorridorDirt, true);
    picker.MarkLastPick();
    EXPECT_FALSE(picker.LastPickMarked());
    // A new cell: the layout is taken again, without marks.
    PutTile(9, 9, kTileFloor);
    for (int32_t seed = 1; seed <= 30; ++seed) {
        const Ask& ask = asks[static_cast<size_t>(seed) % 3];
        SeedRandom(seed);
        picker.Pick(ask.type, ask.refuseCracked);
        ASSERT_FALSE(picker.LastPickMarked()) << seed;
    }
}

// What a run of picks of either kind leaves: each tile handed over unmarked with the generator
// state then, whether the bound was used up, the state after and, when watched, the draws.
struct RunOutcome {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> handed;
    bool boundUsedUp = false;
    int32_t seed = 0;
    int32_t saved = 0;
    std::vector<test::Draw> draws;
    bool operator==(const RunOutcome&) const = default;
};

TEST_F(RandomTilePickerTest, RepeatedPicksOfEitherKindAreThoseOfTheLoopOfPicks) {
    const std::array<int32_t, 2> types = {kTileDirtWall, kTileStoneWall};
    struct Case {
        bool savedSeedPending;
        int64_t limit;
        bool watched;
        int32_t newCellAt;  // the handing over that adds a cell to the map (-1: none)
    };
    const Case cases[] = {{false, kRandomTileSearchLimit, false, -1},
                          {true, kRandomTileSearchLimit, false, -1},
                          {true, kRandomTileSearchLimit, true, -1},
                          {false, kRandomTileSearchLimit, false, 2},
                          {true, kRandomTileSearchLimit, true, 5},
                          {false, 0, false, -1},
                          {true, 1, false, -1},
                          {false, 4, false, 3},
                          {true, 4, true, -1},
                          {false, 6, false, -1},
                          {true, 7, false, 1}};
    // Marks most tiles handed over, draws now and then (as a torch does) and may add a cell.
    const auto handOver = [](RandomTilePicker& picker, const Tile& tile, int32_t& calls, int32_t newCellAt,
                             RunOutcome& outcome) {
        outcome.handed.emplace_back(tile.x, tile.y, randomState().randomSeed);
        if ((tile.x + tile.y + calls) % 4 != 0) picker.MarkLastPick();
        if (calls % 3 == 0) (void)RandomIntInRange(0, 5);
        if (calls == newCellAt) PutTile(9, 9, kTileDirtWall);
        ++calls;
    };
    const auto run = [](const Case& c, int32_t seed, auto&& picks) {
        GameInitGlobals();
        DrawFloor({"#S#..S", "S.#..#", "..#S..", "#....S"});
        RandomTilePicker picker(levelState());
        randomTileSearchLimit() = c.limit;
        SeedRandom(seed);
        if (c.savedSeedPending) (void)RandomIntInRangeSaved(0, 9, false);
        std::optional<test::DrawRecorder> recorder;
        if (c.watched) recorder.emplace();
        RunOutcome outcome;
        try {
            picks(picker, outcome);
        } catch (const SearchBoundError&) {
            outcome.boundUsedUp = true;
        }
        outcome.seed = randomState().randomSeed;
        outcome.saved = randomState().savedRandomSeed;
        if (recorder) outcome.draws = recorder->draws();
        randomTileSearchLimit() = kRandomTileSearchLimit;
        return outcome;
    };
    constexpr int32_t kPicks = 150;
    for (const Case& c : cases)
        for (int32_t seed = 1; seed <= 12; ++seed) {
            const RunOutcome expected = run(c, seed, [&](RandomTilePicker& picker, RunOutcome& outcome) {
                int32_t calls = 0;
                for (int32_t i = 0; i < kPicks; ++i) {
                    Tile& tile = picker.Pick(types[static_cast<size_t>(RandomIntInRange(0, 1))], true);
                    if (!picker.LastPickMarked()) handOver(picker, tile, calls, c.newCellAt, outcome);
                }
            });
            const RunOutcome got = run(c, seed, [&](RandomTilePicker& picker, RunOutcome& outcome) {
                int32_t calls = 0;
                picker.PickEitherRepeatedly(kPicks, types, true, [&](Tile& tile) {
                    handOver(picker, tile, calls, c.newCellAt, outcome);
                });
            });
            ASSERT_EQ(got, expected) << "seed " << seed << " pending " << c.savedSeedPending << " limit "
                                     << c.limit << " watched " << c.watched << " new cell at " << c.newCellAt;
            if (c.limit == kRandomTileSearchLimit) {
                ASSERT_FALSE(expected.boundUsedUp);
                ASSERT_GT(expected.handed.size(), 5u);  // marks and handing over both happen
                ASSERT_LT(expected.handed.size(), 100u);
            }
        }
}

TEST_F(RandomTilePickerTest, EmptyMapIsRefused) {
    RandomTilePicker picker(levelState());
    EXPECT_THROW(picker.Pick(kTileDirtWall, true), SearchBoundError);
}

}  // namespace
}  // namespace ossar
