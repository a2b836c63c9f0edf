/*
 * Checks the factory functions that turn a numeric id, a map position or a miniboss shape into a
 * finished enemy. Tests call a maker, then compare the dynamic class, the level and often the
 * random draws it used. A DrawRecorder is created right before the call under test, so its log
 * holds that call's draws in order, starting with the factory's own choice where it makes one.
 * Draw order matters because an extra or missing draw would shift the later results of the same
 * random sequence. Tests that loop over ids or rows call SetUp and TearDown by hand, so that
 * enemies left by one pass don't reach the next.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/EnemyKinds.h"
#include "levellib/enemies/KindsFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/tiles/SpikeTrap.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RunValues;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class EnemyFactoriesTest : public test::KindsFixture {};

// One id with the class and level it must produce. The kind is stored as type_index because
// type_info itself can't be copied into a vector element.
struct IdRow {
    int32_t id;
    std::type_index kind;
    // Level of the finished enemy. It can't be worked out from the id: 200 gives a level 5 slime
    // and 201 a level 4 one.
    int32_t level;
};

// Names a class at compile time, to be compared with typeid of a dereferenced enemy, which yields
// the class the object really has at run time.
template <class Kind>
std::type_index kind() {
    return std::type_index(typeid(Kind));
}

TEST_F(EnemyFactoriesTest, IdsGiveTheirClassAndLevel) {
    // The last seven rows, from 17 to -1, are ids that no maker lists, and they fall back to a
    // level 1 slime. Id 0 asks for that same slime directly, so its row alone can't tell a listed
    // id from the fallback.
    const std::vector<IdRow> rows = {
        {0, kind<Slime>(), 1},
        {1, kind<Slime>(), 2},
        {2, kind<Slime>(), 3},
        {5, kind<Skeleton>(), 3},
        {8, kind<Bat>(), 3},
        {10, kind<Monkey>(), 2},
        {13, kind<Wraith>(), 1},
        {16, kind<TrapChest>(), 3},
        {105, kind<SkeletonMage>(), 3},
        {111, kind<Armadillo>(), 2},
        {116, kind<FakeWall>(), 1},
        {200, kind<Slime>(), 5},
        {201, kind<Slime>(), 4},
        {204, kind<SkeletonKnight>(), 3},
        {212, kind<ShoveMonster>(), 1},
        {219, kind<ShoveMonster>(), 2},
        {216, kind<TrapCauldron>(), 2},
        {218, kind<Cauldron>(), 2},
        {302, kind<Bat>(), 4},
        {303, kind<Armadillo>(), 3},
        {313, kind<Monkey>(), 4},
        {317, kind<Sarcophagus>(), 3},
        {325, kind<Gargoyle>(), 4},
        {327, kind<Gargoyle>(), 6},
        {401, kind<BatMiniboss>(), 2},
        {404, kind<Dragon>(), 3},
        {415, kind<Dragon>(), 4},
        {414, kind<MetroGnome>(), 2},
        {602, kind<Shopkeeper>(), 3},
        {605, kind<Shopkeeper>(), 5},
        {604, kind<ShopkeeperGhost>(), 1},
        {504, kind<Fortissimole>(), 1},
        {700, kind<Skeleton>(), 4},
        {714, kind<Skull>(), 4},
        {706, kind<ElectricMage>(), 3},
        {730, kind<Slime>(), 8},
        {732, kind<TrapChest>(), 6},
        {733, kind<WaterBall>(), 2},
        {809, kind<Queen>(), 2},
        {17, kind<Slime>(), 1},
        {99, kind<Slime>(), 1},
        {119, kind<Slime>(), 1},
        {220, kind<Slime>(), 1},
        {703, kind<Slime>(), 1},
        {734, kind<Slime>(), 1},
        {-1, kind<Slime>(), 1},
    };
    for (const IdRow& row : rows) {
        SCOPED_TRACE(row.id);
        // The two coordinates differ so that a maker which swaps x and y fails the position check
        // below.
        Ref<Enemy> enemy = MakeEnemyByType(3, 4, row.id);
        // Stops the test on a null result, since the checks after it dereference the enemy.
        ASSERT_TRUE(enemy);
        EXPECT_EQ(std::type_index(typeid(*enemy)), row.kind);
        EXPECT_EQ(enemy->level, row.level);
        EXPECT_EQ(std::make_pair(enemy->x, enemy->y), std::make_pair(3, 4));
    }
}

// The low and high id makers must both return null for these ids without registering an enemy. The
// fallback slime then accounts for the one recorded draw, so probing the two makers first leaves
// the random sequence untouched.
TEST_F(EnemyFactoriesTest, UnlistedIdsCostNothingBeforeTheSlime) {
    for (int32_t id : {17, 99, 119, 220, 703, 734, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(MakeEnemyLowIds(0, 0, id) == nullptr && MakeEnemyHighIds(0, 0, id) == nullptr, true);
        EXPECT_TRUE(levelLists().enemies.IsEmpty());
        // Created after the two direct calls above, so the log covers MakeEnemyByType alone.
        DrawRecorder draws;
        MakeEnemyByType(0, 0, id);
        EXPECT_EQ(draws.ranges(), (Ranges{{0, 3}}));  // the slime's phase only
        // Resets the level between ids. Otherwise the slime just made could still be listed when
        // the next id expects an empty enemy list. Tearing down first keeps the calls paired with
        // the SetUp and TearDown that the framework runs around the test body.
        TearDown();
        SetUp();
    }
}

// Id 306 is requested at (5, 6), yet the ghoul reports (0, 0) and an empty name. It must still be
// in the enemy list, so code walking that list can meet an enemy whose position isn't the
// requested one.
TEST_F(EnemyFactoriesTest, GhoulIsRegisteredWhereItWasMadeWithoutADefinition) {
    Ref<Enemy> ghoul = MakeEnemyByType(5, 6, 306);
    EXPECT_EQ(std::type_index(typeid(*ghoul)), kind<Ghoul>());
    EXPECT_EQ(std::make_pair(ghoul->x, ghoul->y), std::make_pair(0, 0));
    EXPECT_TRUE(ghoul->name.empty());
    EXPECT_TRUE(levelLists().enemies.Contains(ghoul.get()));
}

// With both values at 1 the side depends on y - x, and zero counts as hot. (2, 2) gives 0 and a
// Hellhound, (1, 2) gives 1 and a Yeti, and (3, 1) gives -2 and a FireElemental. For slimes, (3,
// 0) gives -3 and level 5, while (0, 3) gives 3 and level 4.
TEST_F(EnemyFactoriesTest, SideMakersFollowTheZoneThreeLine) {
    LevelState& level = levelState();
    level.hotSideP = 1.0f;  // zone3LineY
    level.hotSideQ = 1.0f;  // zone3LineX: hot where y - x <= 0
    EXPECT_EQ(std::type_index(typeid(*MakeEnemy211Or213BySide(2, 2))), kind<Hellhound>());  // exactly 0
    EXPECT_EQ(std::type_index(typeid(*MakeEnemy211Or213BySide(1, 2))), kind<Yeti>());
    EXPECT_EQ(std::type_index(typeid(*MakeEnemy205Or206BySide(3, 1))), kind<FireElemental>());
    EXPECT_EQ(MakeEnemy209Or210BySide(0, 5)->level, 2);
    EXPECT_EQ(MakeSlime(3, 0)->level, 5);
    EXPECT_EQ(MakeSlime(0, 3)->level, 4);
}

// The first draw, from 0 to 18, picks the kind. For most results the second draw is the level, and
// it must come before draws made by the enemy's own construction, or log[1] would hold something
// else.
TEST_F(EnemyFactoriesTest, RandomEnemyDrawsItsLevelBeforeTheKindsOwnDraws) {
    for (int32_t seed = 1; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        // Multiplying spreads the seeds apart, so that the 59 passes start from well separated
        // random states.
        test::RandomStateGuard guard(seed * 6151, -1);
        DrawRecorder draws;
        Ref<Enemy> enemy = MakeRandomEnemy(0, 0);
        const std::vector<test::Draw>& log = draws.draws();
        // Guards the indexing of log[0], as the later size check does for log[1].
        ASSERT_GE(log.size(), 1u);
        EXPECT_EQ(std::make_pair(log[0].lo, log[0].hi), std::make_pair(0, 18));
        const int32_t k = log[0].result;
        // These four results lead to kinds made at level 1 with no level draw, so log[1] may be
        // missing or belong to the enemy itself.
        const bool fixedLevel = k == 4 || k == 5 || k == 11 || k == 12;
        if (fixedLevel) {
            EXPECT_EQ(enemy->level, 1);
        } else {
            ASSERT_GE(log.size(), 2u);
            // Only the lower bound is compared. The upper one is left open, and the level is
            // checked against the drawn result instead.
            EXPECT_EQ(log[1].lo, 1);
            EXPECT_EQ(enemy->level, log[1].result);
        }
    }
}

TEST_F(EnemyFactoriesTest, CauldronIsATrapOneInTwentyOne) {
    for (int32_t seed = 1; seed < 200; ++seed) {
        test::RandomStateGuard guard(seed * 7, -1);
        DrawRecorder draws;
        Ref<Enemy> cauldron = MakeCauldron(0, 0);
        // The first draw decides the class: 0 gives the trap and any other result the plain
        // cauldron. The range of the draw isn't checked here, only what its result leads to.
        const bool trap = draws.draws().at(0).result == 0;
        EXPECT_EQ(std::type_index(typeid(*cauldron)), trap ? kind<TrapCauldron>() : kind<Cauldron>());
    }
}

// The level draw comes before the check of the cell, so a refused gargoyle still uses up one draw
// from 1 to 5. Moving the check ahead of the draw would change the random results that follow.
TEST_F(EnemyFactoriesTest, GargoyleOnATrapIsRefusedAfterItsDraw) {
    test::PutTile(1, 1, 0);
    // The returned reference is dropped at once, so the test depends on the level keeping the trap
    // at (1, 1).
    New<SpikeTrap>()->New(1, 1);
    DrawRecorder draws;
    EXPECT_EQ(PlaceGargoyleAt(1, 1), nullptr);
    EXPECT_EQ(draws.ranges(), (Ranges{{1, 5}}));
    EXPECT_TRUE(levelLists().enemies.IsEmpty());
    // With tile type 4 the placement is refused, while the same call on tile type 0 below
    // succeeds.
    test::PutTile(2, 1, 4);
    EXPECT_EQ(PlaceGargoyleOfTypeAt(2, 1, 3), nullptr);
    test::PutTile(3, 1, 0);
    // Must run before the next line, which expects a refusal because this gargoyle already
    // occupies the cell.
    EXPECT_EQ(PlaceGargoyleOfTypeAt(3, 1, 3)->level, 3);
    EXPECT_EQ(PlaceGargoyleOfTypeAt(3, 1, 3), nullptr);  // the first one stands there
}

// One miniboss shape with the run state it is placed in, and the class, level and exact draw
// ranges that must result.
struct ShapeRow {
    const char* label;
    int32_t shape;
    RunValues run;
    bool allZones;
    // Copied to minibossVariantA before the placement; byte12 goes to minibossVariantB in the same
    // way.
    bool byte11;
    bool byte12;
    std::type_index kind;
    int32_t level;  // kFromLastDraw: the last draw's result, or 4 when it was the zone-5 0
    Ranges draws;
};

// Marks a level that depends on the draws. It lies far from the real levels, so it can't be
// mistaken for an expected one.
constexpr int32_t kFromDraws = -100;

TEST_F(EnemyFactoriesTest, MinibossShapesChooseTheirLevel) {
    // Dragons show the order of the rules. At depth 1 to 3 the level comes without a draw, at
    // depth 4 from a draw of 2 to 3, and zone 5 adds a draw of 0 to 1. With both variant flags set
    // the level is 2, yet both draws still happen. The gnome's single draw of 0 to 1 also appears
    // when a MetroGnome is built directly, so it isn't a level choice.
    const std::vector<ShapeRow> rows = {
        {"dragon depth 1 floor 1", 402, {}, false, false, false, kind<Dragon>(), 1, {}},
        {"dragon zone 3 floor 3",
         402,
         {.zone = 3, .level = 3, .depth = 3},
         false,
         false,
         false,
         kind<Dragon>(),
         3,
         {}},
        {"dragon depth 4",
         402,
         {.zone = 4, .level = 1, .depth = 4},
         false,
         false,
         false,
         kind<Dragon>(),
         kFromDraws,
         {{2, 3}}},
        {"dragon zone 5",
         402,
         {.zone = 5, .level = 1, .depth = 5},
         false,
         false,
         false,
         kind<Dragon>(),
         kFromDraws,
         {{2, 3}, {0, 1}}},
        {"dragon byte 12 wins",
         402,
         {.zone = 5, .level = 1, .depth = 5},
         false,
         true,
         true,
         kind<Dragon>(),
         2,
         {{2, 3}, {0, 1}}},
        {"bat depth 2", 400, {.depth = 2}, false, false, false, kind<BatMiniboss>(), 2, {}},
        {"banshee depth 4", 405, {.depth = 4}, false, false, false, kind<Banshee>(), 2, {}},
        {"all zones floor 2", 409, {.level = 2}, true, false, false, kind<Nightmare>(), 2, {}},
        {"byte 11", 407, {.level = 3}, false, true, false, kind<Minotaur>(), 1, {}},
        {"gnome shape 413", 413, {.level = 3}, false, false, false, kind<MetroGnome>(), 2, {{0, 1}}},
        {"mommy deep", 411, {.level = 3, .depth = 6}, false, false, false, kind<Mommy>(), 1, {}},
        {"ogre", 412, {.level = 3}, false, false, true, kind<Ogre>(), 1, {}},
    };
    for (const ShapeRow& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        SetRun(row.run);
        // The three flags are set after SetRun and before the placement, which must see the
        // complete run state.
        runState().allZonesMode = row.allZones;
        runState().minibossVariantA = row.byte11;
        runState().minibossVariantB = row.byte12;
        DrawRecorder draws;
        Ref<Enemy> miniboss = PlaceMinibossOfShapeAt(row.shape, 0, 0);
        EXPECT_EQ(draws.ranges(), row.draws);
        EXPECT_EQ(std::type_index(typeid(*miniboss)), row.kind);
        int32_t expected = row.level;
        if (expected == kFromDraws) {
            // The first draw is the level unless a second draw came out 0, which raises it to 4.
            // Draws of 3 and 1 give level 3, while 3 and 0 give level 4.
            expected = draws.draws()[0].result;
            if (draws.draws().size() > 1 && draws.draws()[1].result == 0) expected = 4;
        }
        EXPECT_EQ(miniboss->level, expected);
        TearDown();
    }
}

}  // namespace
}  // namespace ossar
