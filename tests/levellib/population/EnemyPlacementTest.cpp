/*
 * Tests the enemy steps of floor population: the full PlaceEnemies pass, then the upgrade, wall
 * spider, cap and lord steps called directly. Tests fill the shared enemy list, run a step, and
 * compare the list and the recorded draws with what is expected. Many set lordFloor to 0
 * beforehand, because PlaceEnemies otherwise draws that number first and adds to the record. Tests
 * that need a fresh floor for each row call TearDown and SetUp themselves, in that order, which
 * keeps the calls paired with the framework's own.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Spider.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/EnemyCaps.h"
#include "levellib/population/EnemyPlacement.h"
#include "levellib/population/EnemyPlacementFixture.h"
#include "levellib/population/EnemyUpgrade.h"
#include "levellib/population/WallSpiders.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using test::Ranges;

// Skeletons suit tests that count enemies because no lord can come from them. OrdinaryCount relies
// on IsOrdinaryEnemy, so crate-like, miniboss and uncounted enemies stay out of its total.
class PlaceEnemiesTest : public test::EnemyPlacementTest {
protected:
    // Level-1 skeletons in a row at y = 1; skeletons never become lords.
    static std::vector<Ref<Enemy>> Skeletons(int32_t n) {
        std::vector<Ref<Enemy>> made;
        for (int32_t i = 0; i < n; ++i) made.push_back(New<Skeleton>()->New(i, 1, 1));
        return made;
    }
    static int32_t OrdinaryCount() {
        int32_t n = 0;
        for (const Ref<Enemy>& enemy : Enemies()) n += IsOrdinaryEnemy(*enemy) ? 1 : 0;
        return n;
    }
};

// Each zone is run on a fresh floor with the same room and seed, so equal draws and equal enemy
// types mean that the same recipe ran. Zones 0 and 6 must match zone 1.
TEST_F(PlaceEnemiesTest, ZonesWithoutARecipeRunZoneOne) {
    const auto floorOf = [&](int32_t zone) {
        TearDown();
        SetUp();
        AddRoom(0, 0, 9, 7);
        runState().currentZone = zone;
        runState().lordFloor = 0;
        RandomStateGuard seed(4242, -1);
        DrawRecorder draws;
        PlaceEnemies();
        std::vector<std::string> kinds;
        // The dynamic type name is kept because the enemies are new objects in each run and could
        // not be compared by pointer.
        for (const Ref<Enemy>& enemy : Enemies()) kinds.push_back(typeid(*enemy).name());
        return std::make_pair(draws.draws(), kinds);
    };
    const auto zoneOne = floorOf(1);
    EXPECT_FALSE(zoneOne.second.empty());
    EXPECT_EQ(floorOf(0), zoneOne);
    EXPECT_EQ(floorOf(6), zoneOne);
    // Zone 2 must differ, which shows that the comparison can tell recipes apart.
    EXPECT_NE(floorOf(2), zoneOne);
}

struct CapRow {
    int32_t zone;
    int32_t floor;
    bool allZones;
    bool hard;
    bool variantB;
    int32_t cap;
};

TEST_F(PlaceEnemiesTest, CapByZoneFloorAndRun) {
    UseGameData(u"<modes><hard extraEnemiesPerRoom=\"1\"/></modes>");
    const std::vector<CapRow> rows = {
        {3, 2, true, false, false, 21},                                  // 0 x 5 + 2 + 17 + 2
        {1, 1, false, false, false, 25}, {4, 3, false, true, true, 37},  // (1 + 1) x 5 + 3 + 24
        {5, 2, true, false, false, 25},  {0, 1, false, false, true, 26}, {2, 3, false, true, false, 28},
    };
    for (const CapRow& row : rows) {
        // The label joins both numbers: 32 stands for zone 3, floor 2.
        SCOPED_TRACE(row.zone * 10 + row.floor);
        RunState& run = runState();
        run.currentZone = row.zone;
        run.currentLevel = row.floor;
        run.allZonesMode = row.allZones;
        run.hardMode = row.hard;
        run.minibossVariantB = row.variantB;
        EXPECT_EQ(FloorEnemyCap(), row.cap);
    }
}

// No rooms are added, so the skeletons are the only ordinary enemies. Under flags 0 and 0x2 all 30
// stay; under the other four the count falls to 25, the same cap that the zone 1, floor 1 row
// above expects.
TEST_F(PlaceEnemiesTest, CapAppliesOnlyUnderItsRunFlags) {
    for (int32_t flags : {0, 0x2, 0x100, 0x4, 0x40, 0x80}) {
        SCOPED_TRACE(flags);
        TearDown();
        SetUp();
        runState().runFlags = flags;
        runState().lordFloor = 0;
        Skeletons(30);
        RandomStateGuard seed(77, -1);
        PlaceEnemies();
        const bool capped = (flags & (0x4 | 0x40 | 0x80 | 0x100)) != 0;
        EXPECT_EQ(OrdinaryCount(), capped ? 25 : 30);
    }
}

// The first call draws 0 to 11 and stores the result unchanged in lordFloor. The second call, on
// another floor, must find it there and draw nothing, so that one number serves the whole run.
TEST_F(PlaceEnemiesTest, LordNumberIsDrawnOncePerRun) {
    RandomStateGuard seed(9, -1);
    DrawRecorder draws;
    PlaceEnemies();
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 11}}));
    const int32_t drawn = runState().lordFloor;
    EXPECT_EQ(drawn, draws.draws()[0].result);
    draws.clear();
    runState().currentLevel = 2;
    PlaceEnemies();
    EXPECT_TRUE(draws.ranges().empty());
    EXPECT_EQ(runState().lordFloor, drawn);
}

struct LordRow {
    int32_t floor;
    int32_t depth;
    bool lord;
};

// In the rows that get a lord, floor times depth equals the lord number: 3 x 2, 2 x 3 and 1 x 6
// are all 6. The others give 8, 4 and 9. More than one floor of a run can therefore have a lord.
TEST_F(PlaceEnemiesTest, LordGoesToEveryFloorThatMeetsTheNumber) {
    const std::vector<LordRow> rows = {{3, 2, true},  {2, 3, true},  {1, 6, true},
                                       {4, 2, false}, {2, 2, false}, {3, 3, false}};
    for (const LordRow& row : rows) {
        SCOPED_TRACE(row.floor * 10 + row.depth);
        TearDown();
        SetUp();
        runState().lordFloor = 6;
        runState().currentLevel = row.floor;
        runState().currentDepth = row.depth;
        // Ghosts slowed to two beats per move can become lords, unlike skeletons. Three of them
        // check that just one is chosen.
        for (int32_t i = 0; i < 3; ++i) New<Ghost>()->New(i, 2, 1)->beatsPerMove = 2;
        RandomStateGuard seed(31, -1);
        PlaceEnemies();
        int32_t lords = 0;
        for (const Ref<Enemy>& enemy : Enemies()) lords += enemy->isLord ? 1 : 0;
        EXPECT_EQ(lords, row.lord ? 1 : 0);
    }
}

// The miniboss variant A flag sets off the same deaths as dancePadMode does in the next test. Only
// the three plain level-1 skeletons may die; level 2, miniboss and lord enemies are spared. The
// dead must leave no tile effect and no coins. The references in plain keep the objects readable
// after they have left the list.
TEST_F(PlaceEnemiesTest, DancePadDeathsSpareStrongEnemiesAndLeaveTheLastNumberToRepeat) {
    runState().lordFloor = 0;
    runState().minibossVariantA = true;  // parameter byte 11
    const std::vector<Ref<Enemy>> plain = Skeletons(3);
    Ref<Enemy> strong = New<Skeleton>()->New(5, 5, 2);
    Ref<Enemy> miniboss = New<Skeleton>()->New(6, 5, 1);
    miniboss->miniboss = true;
    Ref<Enemy> lord = New<Skeleton>()->New(7, 5, 1);
    lord->isLord = true;
    RandomStateGuard seed(2024, -1);
    DrawRecorder draws;
    PlaceEnemies();
    for (const Ref<Enemy>& enemy : plain) {
        EXPECT_TRUE(enemy->deleted);
        EXPECT_FALSE(enemy->leavesTileEffect);
        EXPECT_EQ(enemy->coinsToDrop, 0);
    }
    for (const Ref<Enemy>& enemy : {strong, miniboss, lord}) EXPECT_FALSE(enemy->deleted);
    // Fewer than eight may die: all 499 tries are spent, each a replay draw over the list.
    ASSERT_EQ(draws.draws().size(), 499u);
    for (const test::Draw& draw : draws.draws()) EXPECT_EQ(draw.kind, DrawObserver::Kind::Saving);
    // Three of the six enemies are left by then, so the last index is drawn from 0 to 2.
    EXPECT_EQ(draws.draws().back().hi, 2);
    const test::Draw last = draws.draws().back();
    // The last replay draw leaves its seed saved, so the next draw over the same range gives the
    // same number again. Code that runs after this step depends on that state.
    EXPECT_NE(randomState().savedRandomSeed, -1);
    EXPECT_EQ(RandomIntInRange(last.lo, last.hi), last.result);
}

// All twelve skeletons qualify, so the limit of eight deaths ends the step and 12 - 8 = 4 remain.
TEST_F(PlaceEnemiesTest, DancePadModeStopsAfterEightDeaths) {
    runState().lordFloor = 0;
    runState().dancePadMode = true;
    Skeletons(12);
    RandomStateGuard seed(5, -1);
    PlaceEnemies();
    EXPECT_EQ(static_cast<int32_t>(Enemies().size()), 4);
}

TEST_F(PlaceEnemiesTest, DancePadDeathsOnAnEmptyListDrawNothing) {
    runState().lordFloor = 0;
    runState().dancePadMode = true;
    DrawRecorder draws;
    PlaceEnemies();
    EXPECT_TRUE(draws.draws().empty());
}

using UpgradeEnemiesTest = test::EnemyPlacementTest;

// The single row offers one replacement, a bat made at level 4, so the tests can tell upgraded
// enemies by type and by level.
constexpr UpgradeRow kBatsForAll[] = {{nullptr, -1, {AtLevel<Bat, 4>}}};

// The crate must not count: 5 / 2 rounds down to 2 upgrades, while counting it would give 6 / 2 =
// 3. The bat's id 302 lies above the upper bound of 99, so a bat made by the first upgrade cannot
// be taken for the second.
TEST_F(UpgradeEnemiesTest, DivisorTwoOverFiveCountedEnemiesUpgradesTwo) {
    UseEnemyIds({u"bat 4 302"});  // the replacement is out of the id range and is never picked
    for (int32_t i = 0; i < 5; ++i) New<Slime>()->New(i, 0, 1);
    New<Crate>()->New(9, 9, 0, u"no_item");  // listed twice: enemies and crates
    RandomStateGuard seed(11, -1);
    UpgradeEnemies(2, {INT32_MIN, 99}, kBatsForAll);
    EXPECT_EQ(CountOf<Bat>(), 2);
    EXPECT_EQ(CountOf<Slime>(), 3);
    for (const Ref<Enemy>& enemy : Enemies())
        EXPECT_EQ(enemy->level, dynamic_cast<Bat*>(enemy.get()) ? 4 : 1);
}

// Minibosses and crate-like enemies do not qualify. With no candidate at all the pass must end
// before it draws, and all five slimes stay.
TEST_F(UpgradeEnemiesTest, NothingQualifyingEndsThePassWithoutADraw) {
    for (int32_t i = 0; i < 4; ++i) New<Slime>()->New(i, 0, 1)->miniboss = true;
    New<Slime>()->New(7, 0, 1)->crateLike = true;
    DrawRecorder draws;
    UpgradeEnemies(2, {INT32_MIN, 99}, kBatsForAll);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(CountOf<Slime>(), 5);
}

using WallSpidersTest = test::EnemyPlacementTest;

// The dirt wall and the stone wall of resistance 2 are candidates; the catacomb wall of resistance
// 3 and the floor are not. That makes two candidates, hence four draws of 0 to 1. The skeleton
// occupies the stone wall, so a draw of 1 places nothing.
TEST_F(WallSpidersTest, SpidersGoIntoDirtAndStoneWallsThatNothingTakes) {
    test::PutTile(0, 0, kTileDirtWall);
    test::PutTile(1, 0, kTileCatacombWall)->digResistance = 3;
    test::PutTile(2, 0, kTileStoneWall)->digResistance = 2;
    test::PutTile(3, 0, kTileFloor);
    New<Skeleton>()->New(2, 0, 1);
    RandomStateGuard seed(123, -1);
    DrawRecorder draws;
    PlaceWallSpiders(4);
    ASSERT_EQ(draws.ranges(), (Ranges{{0, 1}, {0, 1}, {0, 1}, {0, 1}}));
    bool firstDrawn = false;
    for (const test::Draw& draw : draws.draws()) firstDrawn = firstDrawn || draw.result == 0;
    // Repeated draws of index 0 still give one spider, because the first one then occupies the
    // wall. The expected count follows the recorded draws, so the test does not depend on what the
    // seed yields.
    EXPECT_EQ(CountOf<Spider>(), firstDrawn ? 1 : 0);
    if (firstDrawn) {
        EXPECT_TRUE(dynamic_cast<Spider*>(Enemy::GetEnemyAt(0, 0).get()));
    }
}

TEST_F(WallSpidersTest, NoSoftWallMeansNoDraw) {
    test::PutTile(0, 0, kTileFloor);
    DrawRecorder draws;
    PlaceWallSpiders(3);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(CountOf<Spider>(), 0);
}

// Derives from PlaceEnemiesTest for its Skeletons and OrdinaryCount helpers; the tests of the base
// are not run again.
class EnemyCapsTest : public PlaceEnemiesTest {};

TEST_F(EnemyCapsTest, CapAboveTheCountDrawsNothing) {
    Skeletons(25);
    DrawRecorder draws;
    CapEnemyCount(30);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(OrdinaryCount(), 25);
}

// The three spared enemies each carry a different mark that takes them out of the ordinary count.
// That count starts at 40, so ten ordinary skeletons must die and none of the marked ones.
TEST_F(EnemyCapsTest, CapKillsOrdinaryEnemiesOnly) {
    Skeletons(40);
    const std::vector<Ref<Enemy>> spared = Skeletons(3);
    spared[0]->crateLike = true;
    spared[1]->miniboss = true;
    spared[2]->uncounted = true;
    RandomStateGuard seed(3, -1);
    CapEnemyCount(30);
    EXPECT_EQ(OrdinaryCount(), 30);
    for (const Ref<Enemy>& enemy : spared) EXPECT_FALSE(enemy->deleted);
}

// A count of 0 is still above a cap of -5, so the cap step must also stop when no enemy is left to
// pick. The lord step must likewise return without drawing from an empty list.
TEST_F(EnemyCapsTest, EmptyListsDrawNothing) {
    DrawRecorder draws;
    CapEnemyCount(-5);
    MakeRandomEnemyLord();
    EXPECT_TRUE(draws.draws().empty());
}

// The inner block ends the recorder before the second part. There the slow ghost is the only one
// of five enemies that can be a lord, so picks that hit a skeleton are passed over until it comes
// up.
TEST_F(EnemyCapsTest, LordTakesAnEnemyThatCanBeOne) {
    Skeletons(4);
    {
        DrawRecorder draws;
        MakeRandomEnemyLord();
        EXPECT_EQ(draws.draws().size(), 501u);  // none can: every try spends its draw
    }
    Ref<Enemy> slow = New<Ghost>()->New(0, 3, 1);
    slow->beatsPerMove = 2;
    RandomStateGuard seed(17, -1);
    MakeRandomEnemyLord();
    EXPECT_TRUE(slow->isLord);
    // Becoming a lord also makes the enemy massive.
    EXPECT_TRUE(slow->massive);
}

}  // namespace
}  // namespace ossar
