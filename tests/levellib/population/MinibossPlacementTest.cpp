/*
 * Checks where minibosses, sarcophagi and weighted enemies are placed and which kinds are chosen.
 * A fixture supplies one room with an exit inside it; the tests set the zone, the floor, the mode
 * and the enemies carried in, run a placement step and inspect both the enemies made and the
 * recorded draws. The range of a weighted draw shows the total weight still open, which reveals
 * the excluded kinds without reading the picker's insides. Further tests cover spawning a miniboss
 * near a point and placing weighted enemies on given points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/MetroGnome.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/ToughSarcophagus.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/EnemyPlacementFixture.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/population/RecipeSteps.h"
#include "levellib/population/WeightedEnemies.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using test::Ranges;

// The miniboss definitions whose ids the exit costs compare.
const std::vector<std::u16string> kMinibossIds = {
    u"dragon 1 402",   u"dragon 2 403",    u"dragon 3 404", u"bat_miniboss 1 400", u"banshee 1 405",
    u"minotaur 1 407", u"nightmare 1 409", u"mommy 1 411",  u"ogre 1 412",         u"metrognome 1 413"};

// Room and exit are made after the base set-up. Tests that try several situations call TearDown
// and SetUp themselves and so get a new room and exit each time.
class MinibossPlacementTest : public test::EnemyPlacementTest {
protected:
    void SetUp() override {
        EnemyPlacementTest::SetUp();
        room_ = &AddRoom(10, 10, 12, 10, 0, true);  // cells 11..21 x 11..19: draws (0, 10), (0, 8)
        Level::AddExit(15, 15, -3, -3);
    }
    // The same id may be given more than once, and each copy counts towards the costs.
    static void Carry(const std::vector<int32_t>& ids) {
        for (int32_t id : ids) runState().carriedEnemies.Push(id);
    }
    // The index of the draw that follows the first free-cell search of the room.
    static size_t AfterSearch(const DrawRecorder& draws) {
        // The search shows up as the x range (0, 10) directly followed by the y range (0, 8).
        // Without such a pair the result is the number of draws, so callers must check it before
        // using it as an index. The result is the draw after the search only when the first try
        // succeeds; otherwise it is the next try's x draw.
        const Ranges ranges = draws.ranges();
        for (size_t i = 0; i + 1 < ranges.size(); ++i)
            if (ranges[i] == std::make_pair(0, 10) && ranges[i + 1] == std::make_pair(0, 8)) return i + 2;
        return ranges.size();
    }
    // Not owned: it refers to the room AddRoom returned and is set again by each SetUp, so it must
    // be read after a rebuild and not kept across one.
    RoomData* room_ = nullptr;
};

TEST_F(MinibossPlacementTest, OutsideHardModeOnlyTheAllZonesRareFindsDraw) {
    RandomStateGuard seed(1, -1);
    DrawRecorder draws;
    PlaceMinibosses(RoomOver(*room_), false);
    EXPECT_TRUE(draws.draws().empty());
    // The recorder is still empty at this point, so both ranges below belong to the second call.
    // With this seed neither chance comes up, and the room stays empty.
    runState().allZonesMode = true;
    PlaceMinibosses(RoomOver(*room_), false);
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 5000}, {0, 1000}}));
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(MinibossPlacementTest, HardModeRoomGetsZoneMinibossesAndSarcophagiButNotTheExit) {
    // Two minibosses and one sarcophagus per room explain the three enemies expected below.
    UseEnemyIds(kMinibossIds, u"<modes><hard minibossesPerNonExit=\"2\" sarcsPerRoom=\"1\"/></modes>");
    runState().hardMode = true;
    RandomStateGuard seed(8, -1);
    // The second argument marks the exit room, where this step places nothing even in hard mode.
    PlaceMinibosses(RoomOver(*room_), true);
    EXPECT_TRUE(Enemies().empty());
    DrawRecorder draws;
    PlaceMinibosses(RoomOver(*room_), false);
    ASSERT_EQ(Enemies().size(), 3u);
    // Minibosses are placed before sarcophagi, so the first two entries are minibosses and the
    // last is the sarcophagus. The three casts match the three candidates 402, 407 and 400.
    for (size_t i = 0; i < 2; ++i) {
        const Enemy* enemy = Enemies()[i].get();
        EXPECT_TRUE(dynamic_cast<const Dragon*>(enemy) || dynamic_cast<const Minotaur*>(enemy) ||
                    dynamic_cast<const BatMiniboss*>(enemy));
    }
    // Zone 1 floor 1: the picker over (402, 407, 400); the shuffle of (3, 9, 11) draws twice.
    EXPECT_EQ(draws.ranges()[2], std::make_pair(0, 2));
    auto* sarcophagus = dynamic_cast<ToughSarcophagus*>(Enemies()[2].get());
    ASSERT_TRUE(sarcophagus);
    EXPECT_TRUE(std::set<int32_t>({3, 9, 11}).count(sarcophagus->enemyTypeId));
}

TEST_F(MinibossPlacementTest, SarcophagiOnTheColdSideHoldTheColdVariants) {
    UseGameData(u"<modes><hard sarcsPerRoom=\"6\"/></modes>");
    runState().hardMode = true;
    runState().currentZone = 3;
    levelState().hotSideP = 1.0f;  // y - 0 x x > 0 for every cell of the room: the cold side
    levelState().hotSideQ = 0.0f;
    RandomStateGuard seed(21, -1);
    PlaceMinibosses(RoomOver(*room_), false);
    // A multiset keeps repeats, so the comparison proves that the six sarcophagi hold six
    // different ids, each exactly once.
    std::multiset<int32_t> held;
    for (const Ref<Enemy>& enemy : Enemies())
        if (auto* sarcophagus = dynamic_cast<ToughSarcophagus*>(enemy.get()))
            held.insert(sarcophagus->enemyTypeId);
    EXPECT_EQ(held, (std::multiset<int32_t>{202, 207, 212, 206, 213, 210}));
}

struct CostRow {
    const char* name;
    int32_t zone;
    std::vector<int32_t> carried;
    // Upper end of the first weighted draw, one less than the total weight still open. Nothing
    // carried gives 99, a total of 100; carrying 403 gives 79, so 20 has dropped out.
    int32_t pickHigh;
};

TEST_F(MinibossPlacementTest, ExitCostsDisableWhatWasCarriedIn) {
    const std::vector<CostRow> rows = {
        {"zone 4, nothing carried", 4, {}, 99},
        {"zone 4, a higher dragon carried: 402 costs 1", 4, {403}, 79},
        {"zone 4, an id the game data lacks counts for nothing", 4, {9999}, 99},
        {"zone 2, two dragons and a bat", 2, {402, 404, 400}, 59},
    };
    for (const CostRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Enemies carried in by the previous row would add to the costs of this one, so everything
        // is rebuilt and then set anew.
        TearDown();
        SetUp();
        UseEnemyIds(kMinibossIds);
        runState().currentZone = row.zone;
        Carry(row.carried);
        RandomStateGuard seed(44, -1);
        DrawRecorder draws;
        PlaceExtraMinibosses(RoomOver(*room_));
        ASSERT_FALSE(draws.draws().empty());
        EXPECT_EQ(draws.ranges()[0], std::make_pair(0, row.pickHigh));
    }
}

TEST_F(MinibossPlacementTest, SecondExitPickSkipsTheFirstPicksKind) {
    UseEnemyIds(kMinibossIds);
    runState().currentZone = 5;
    runState().twoMinibossesPerExit = true;
    RandomStateGuard seed(45, -1);
    DrawRecorder draws;
    PlaceExtraMinibosses(RoomOver(*room_));
    // The total weight is 2 + 1 + 1 = 4, so the draw runs from 0 to 3.
    ASSERT_EQ(draws.ranges()[0], std::make_pair(0, 3));  // weights 2, 1, 1
    const int32_t first = draws.draws()[0].result;
    const size_t second = AfterSearch(draws);
    // Fails the test when no search was recorded, before the result is used as an index.
    ASSERT_LT(second, draws.draws().size());
    // A first draw of 0 or 1 picks the kind of weight 2 and leaves 4 - 2 = 2, so the next range is
    // (0, 1). A draw of 2 or 3 picks a kind of weight 1 and leaves 3, which gives (0, 2).
    EXPECT_EQ(draws.ranges()[second], std::make_pair(0, first <= 1 ? 1 : 2));
    const std::vector<Ref<Enemy>> placed = Enemies();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(std::make_pair(placed[0]->x, placed[0]->y), std::make_pair(15, 15));  // the exit cell
    EXPECT_NE(std::make_pair(placed[1]->x, placed[1]->y), std::make_pair(15, 15));
    // Both picks carry the exit mark, although only the first stands on the exit cell.
    for (const Ref<Enemy>& enemy : placed) EXPECT_TRUE(enemy->exitMiniboss);
}

TEST_F(MinibossPlacementTest, ExitDragonsSleepAndGnomesRememberTheExit) {
    UseEnemyIds(kMinibossIds);
    Carry({407, 400});  // zone 1 floor 1: only 402 stays the cheapest
    PlaceExtraMinibosses(RoomOver(*room_));
    // Reading with at makes an empty list throw, so a miniboss that was not placed fails the test
    // cleanly.
    auto* dragon = dynamic_cast<Dragon*>(Enemies().at(0).get());
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->level, 1);
    EXPECT_EQ(dragon->wakeDistance, 0);
    EXPECT_TRUE(dragon->dormant);

    TearDown();
    SetUp();
    UseEnemyIds(kMinibossIds);
    runState().currentLevel = 3;
    // On floor 3 the dragon that comes up is of level 2, and its wake distance is 10 where the
    // level 1 dragon above has 0.
    Carry({407});
    PlaceExtraMinibosses(RoomOver(*room_));
    dragon = dynamic_cast<Dragon*>(Enemies().at(0).get());
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->level, 2);
    EXPECT_EQ(dragon->wakeDistance, 10);

    TearDown();
    SetUp();
    UseEnemyIds(kMinibossIds);
    runState().currentZone = 5;
    // With 402 carried twice and 407 once, the gnome is the cheapest kind left, so it is placed
    // whatever the random state is.
    Carry({402, 402, 407});
    PlaceExtraMinibosses(RoomOver(*room_));
    auto* gnome = dynamic_cast<MetroGnome*>(Enemies().at(0).get());
    ASSERT_TRUE(gnome);
    // The gnome's two values hold the x and y of the exit cell.
    EXPECT_EQ(std::make_pair(gnome->valueA, gnome->valueB), std::make_pair(15, 15));
}

TEST_F(MinibossPlacementTest, NoExitPlacesNothing) {
    // Takes away the exit made by SetUp. The ghost is still set for depth 1 and floor 1, so the
    // lack of an exit is what keeps both steps from placing or drawing anything.
    Level::RemoveExitAt(15, 15);
    runState().ghostDepth = 1;
    runState().ghostFloor = 1;
    DrawRecorder draws;
    PlaceExtraMinibosses(RoomOver(*room_));
    PlaceExitRoomMinibossesAndGhost(RoomOver(*room_));
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_TRUE(Enemies().empty());
}

using SpawnMinibossNearTest = test::EnemyPlacementTest;

TEST_F(SpawnMinibossNearTest, DrawsOverTheFreeFloorCellsOfTheBlock) {
    test::DrawFloor({"#####",  //
                     "#.###",  //
                     "#...#",  //
                     "#####"});
    New<Skeleton>()->New(1, 2, 1);  // (1, 2) blocked; (2, 1) is a wall
    RandomStateGuard seed(7, -1);
    DrawRecorder draws;
    Ref<Enemy> miniboss = SpawnMinibossNear(1, 1, 405);
    ASSERT_TRUE(miniboss);
    // The block reaches one cell around (1, 1). Of its three floor cells the skeleton takes (1,
    // 2), and (3, 2) is floor but lies outside, so two candidates remain and the draw is (0, 1).
    ASSERT_EQ(draws.ranges().at(0), std::make_pair(0, 1));
    const std::pair<int32_t, int32_t> cells[] = {{1, 1}, {2, 2}};
    // The draw is an index into the candidates in the order listed: 0 is (1, 1) and 1 is (2, 2).
    EXPECT_EQ(std::make_pair(miniboss->x, miniboss->y), cells[draws.draws()[0].result]);
}

TEST_F(SpawnMinibossNearTest, NoFreeFloorCellMeansNothingAndNoDraw) {
    test::DrawFloor({"####",  //
                     "#.##",  //
                     "####"});
    // The only floor cell of the picture is taken, so the wider search beyond the block finds
    // nothing either.
    New<Skeleton>()->New(1, 1, 1);
    DrawRecorder draws;
    EXPECT_FALSE(SpawnMinibossNear(1, 1, 405));    // only a taken floor cell and walls
    EXPECT_FALSE(SpawnMinibossNear(20, 20, 405));  // no tiles at all
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(Enemies().size(), 1u);
}

// With no free floor cell in its block, the miniboss takes the nearest free floor cell around
// its point, ring by ring, without a draw: here the ring at distance 2 holds (3, 1), (1, 3) and
// (5, 5); the first two are equally near and the upper one comes first.
TEST_F(SpawnMinibossNearTest, ABlockWithoutFloorFallsBackToTheNearestFreeFloorCell) {
    // Each case takes away one more of the three cells, so the order of preference shows in the
    // answers.
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        bool skeletonOnTop;
        std::pair<int32_t, int32_t> expected;
    };
    const std::vector<std::string> rings = {"#######", "###.###", "#######", "#.#####",
                                            "#######", "#####.#", "#######"};
    std::vector<std::string> withPlayer = rings;
    // Pictures are indexed by row first, so [3][1] is the cell (1, 3).
    withPlayer[3][1] = '@';
    const Case cases[] = {
        {"nearest, upper first", rings, false, {3, 1}},
        {"an enemy takes the upper one", rings, true, {1, 3}},
        {"and a living player the next", withPlayer, true, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        test::DrawFloor(c.picture);
        if (c.skeletonOnTop) New<Skeleton>()->New(3, 1, 1);
        DrawRecorder draws;
        // From (3, 3) the squared distances are 4 to (3, 1), 4 to (1, 3) and 8 to (5, 5), so the
        // diagonal cell is used only when the other two are taken.
        const Ref<Enemy> miniboss = SpawnMinibossNear(3, 3, 405);
        ASSERT_TRUE(miniboss);
        EXPECT_EQ(std::make_pair(miniboss->x, miniboss->y), c.expected);
        EXPECT_TRUE(draws.draws().empty());
    }
}

using WeightedEnemiesTest = test::EnemyPlacementTest;

TEST_F(WeightedEnemiesTest, LaterPicksAreLimitedToUnusedKinds) {
    // The weights of the seven kinds, 700 in total, which makes the first pick's range (0, 699).
    const int32_t weights[] = {100, 50, 50, 200, 100, 100, 100};
    StackEx2 points;
    for (int32_t i = 0; i < 3; ++i) points.Push(NewPoint(i, 0));
    RandomStateGuard seed(99, -1);
    DrawRecorder draws;
    PlaceWeightedEnemies(points);
    ASSERT_GE(draws.ranges().size(), 3u);
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 1));  // the shuffle
    EXPECT_EQ(draws.ranges()[1], std::make_pair(0, 2));
    // Keeps only the wide draws, which sets the three picks apart from the small ranges of the
    // shuffle.
    const Ranges picks = WideRanges(draws, 40);
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0], std::make_pair(0, 699));
    // Each pick removes the weight of the kind it chose from the next pick's total.
    EXPECT_TRUE(std::any_of(std::begin(weights), std::end(weights),
                            [&](int32_t w) { return picks[1].second == 699 - w; }));
    EXPECT_LT(picks[2].second, picks[1].second);
    EXPECT_EQ(Enemies().size(), 3u);
}

TEST_F(WeightedEnemiesTest, OnePointMakesNoShuffleDrawAndOpensEveryKind) {
    RandomStateGuard seed(100, -1);
    DrawRecorder draws;
    // A single point needs no shuffle, so the very first draw is the pick, and it runs over the
    // full total because no kind has been used yet.
    PlaceWeightedEnemiesAtPoint(4, 5);
    ASSERT_FALSE(draws.ranges().empty());
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 699));
    ASSERT_EQ(Enemies().size(), 1u);
    EXPECT_EQ(std::make_pair(Enemies()[0]->x, Enemies()[0]->y), std::make_pair(4, 5));
}

}  // namespace
}  // namespace ossar
