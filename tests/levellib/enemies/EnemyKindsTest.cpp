/*
 * Checks what enemy classes do when they are built directly, without the factories. The usual path
 * is to set the run, players, definitions or tiles first, then create an object with New<Kind>()
 * and fill it in through its member New, since that second call reads the surrounding state. The
 * results are read from the enemy itself, from the level's lists, from the floor-wide references
 * and from the recorded draws. Table tests rebuild the fixture for each row, and tests of random
 * behaviour either read the drawn value back or try many seeds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "levellib/enemies/EnemyKinds.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/KindsFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RunValues;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;
using Maker = std::function<Ref<Enemy>(int32_t level)>;

// Wraps the two-step creation so that kinds with different classes fit in one table. It suits only
// kinds whose member New takes exactly x, y and level; others need their own wrapper, as
// mushroomLight below does.
template <class Kind>
Maker maker() {
    return [](int32_t level) { return New<Kind>()->New(3, 4, level); };
}

Maker mushroomLight(bool never, bool always) {
    // The flags are captured by value because the maker is called long after this function has
    // returned.
    return [never, always](int32_t level) { return New<MushroomLight>()->New(3, 4, level, never, always); };
}

// Stands for a level that the enemy draws itself. It lies outside the real levels, so it can't
// clash with a fixed expectation.
constexpr int32_t kFromFirstDraw = -100;

// One construction: the level asked for, the run it happens in, and the level, fate and draw
// ranges expected afterwards.
struct KindRow {
    const char* label;
    Maker make;
    // Level passed to the maker. The run can change it, so it often differs from expectedLevel.
    int32_t requested;
    RunValues run;
    int32_t expectedLevel;  // kFromFirstDraw: the result of the first draw
    // True when the run kills the enemy during construction, which moves it from the enemies list
    // to the dead list.
    bool dead;
    Ranges draws;
};

class EnemyKindsTest : public test::KindsFixture {};

TEST_F(EnemyKindsTest, LevelLifeAndDrawsByKindAndRun) {
    // Neighbouring rows isolate one condition at a time. Upgrade 1 lifts a level 1 skeleton to 3
    // but leaves a level 4 one alone, and upgrade 2 lifts the bat but not the skeleton. Flag 0x100
    // turns a level 4 bat into level 1, yet leaves level 3 as it is. Flag 0x4 kills a monkey in
    // zone 4 and not in zone 1. An upgraded level 1 slime draws its level from 2 to 3 before its
    // phase from 0 to 3. MushroomLight makes the same draws with its never flag set, so the flag
    // doesn't shift the random sequence.
    const std::vector<KindRow> rows = {
        {"bat harder", maker<Bat>(), 1, {.upgrade = 2}, 2, false, {}},
        {"skeleton byte 2 stays", maker<Skeleton>(), 1, {.upgrade = 2}, 1, false, {}},
        {"skeleton byte 1", maker<Skeleton>(), 1, {.upgrade = 1}, 3, false, {}},
        {"skeleton 4 byte 1", maker<Skeleton>(), 4, {.upgrade = 1}, 4, false, {}},
        {"bat 4 with 0x100", maker<Bat>(), 4, {.runFlags = 0x100}, 1, false, {}},
        {"bat 4 with 0x100 on -3000", maker<Bat>(), 4, {.runFlags = 0x100, .level = -3000}, 4, false, {}},
        {"bat 3 with 0x100", maker<Bat>(), 3, {.runFlags = 0x100}, 3, false, {}},
        {"monkey 0x40", maker<Monkey>(), 1, {.runFlags = 0x40}, 1, true, {}},
        {"monkey 0x4 zone 1", maker<Monkey>(), 1, {.runFlags = 0x4}, 1, false, {}},
        {"monkey 0x4 zone 4", maker<Monkey>(), 1, {.runFlags = 0x4, .zone = 4}, 1, true, {}},
        {"monkey harder 3", maker<Monkey>(), 3, {.upgrade = 1}, 4, false, {}},
        {"spider 0x80 zone 1", maker<Spider>(), 1, {.runFlags = 0x80}, 1, false, {}},
        {"spider 0x80 zone 2", maker<Spider>(), 1, {.runFlags = 0x80, .zone = 2}, 1, true, {}},
        {"mole 0x10", maker<Mole>(), 1, {.runFlags = 0x10}, 1, true, {}},
        {"ghast 0x10", maker<Ghast>(), 1, {.runFlags = 0x10}, 1, true, {}},
        {"mushroom light floor 1", mushroomLight(false, false), 1, {}, 1, false, {{0, 25}, {0, 1}, {0, 1}}},
        {"mushroom light floor 3",
         mushroomLight(false, false),
         1,
         {.level = 3},
         1,
         false,
         {{0, 25}, {0, 25}, {0, 1}, {0, 1}}},
        {"mushroom light never",
         mushroomLight(true, false),
         1,
         {.level = 3},
         1,
         false,
         {{0, 25}, {0, 25}, {0, 1}, {0, 1}}},
        {"mushroom harder", maker<Mushroom>(), 1, {.upgrade = 1}, 2, false, {}},
        {"zombie facing", maker<Zombie>(), 1, {}, 1, false, {{0, 3}}},
        {"orc harder", maker<Orc>(), 1, {.upgrade = 1}, 3, false, {{0, 3}}},
        {"slime 1 harder", maker<Slime>(), 1, {.upgrade = 1}, kFromFirstDraw, false, {{2, 3}, {0, 3}}},
        {"slime 2 flips", maker<Slime>(), 2, {}, 2, false, {{0, 3}, {0, 1}}},
        {"evil eye flips", maker<EvilEye>(), 1, {}, 1, false, {{0, 1}}},
        {"skull harder caps", maker<Skull>(), 4, {.upgrade = 1}, 3, false, {}},
        {"shove monster harder", maker<ShoveMonster>(), 1, {.upgrade = 1}, 2, false, {}},
        {"knight skeleton harder", maker<SkeletonKnight>(), 4, {.upgrade = 1}, 4, false, {}},
        {"dragon 1 harder", maker<Dragon>(), 1, {.upgrade = 1}, kFromFirstDraw, false, {{2, 3}}},
        {"dragon 1", maker<Dragon>(), 1, {}, 1, false, {}},
        {"metrognome", maker<MetroGnome>(), 1, {}, 1, false, {{0, 1}}},
        {"mommy ignores byte 8", maker<Mommy>(), 1, {.upgrade = 1}, 1, false, {}},
        {"cauldron", maker<Cauldron>(), 1, {}, 1, false, {{0, 1}}},
        {"trap cauldron", maker<TrapCauldron>(), 1, {}, 1, false, {}},
        {"gargoyle 5 floor 1", maker<Gargoyle>(), 5, {}, 5, false, {}},
        {"gargoyle 5 floor 3", maker<Gargoyle>(), 5, {.level = 3}, 6, false, {}},
        {"fortissimole", maker<Fortissimole>(), 1, {}, 1, false, {{0, 1}}},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        SetRun(row.run);
        // Starts after SetRun, so the log holds only the draws made while the enemy is built.
        DrawRecorder draws;
        Ref<Enemy> enemy = row.make(row.requested);
        EXPECT_EQ(draws.ranges(), row.draws);
        // With the marker, the first draw must be the level itself. An enemy that drew something
        // else first would fail here, and an empty log makes at(0) throw.
        const int32_t expected =
            row.expectedLevel == kFromFirstDraw ? draws.draws().at(0).result : row.expectedLevel;
        EXPECT_EQ(enemy->level, expected);
        EXPECT_EQ(enemy->deleted, row.dead);
        // Together with the next check this demands that the enemy is in exactly one of the two
        // lists.
        EXPECT_EQ(levelLists().enemies.Contains(enemy.get()), !row.dead);
        EXPECT_EQ(levelLists().dead.Contains(enemy.get()), row.dead);
        TearDown();
    }
}

// Flag 0x40 kills the monkey while it is being built, and that death must leave no coins behind.
TEST_F(EnemyKindsTest, DyingByRunFlagDropsNoCoins) {
    SetRun({.runFlags = 0x40});
    Ref<Monkey> monkey = New<Monkey>()->New(0, 0, 1);
    EXPECT_EQ(monkey->coinsToDrop, 0);
}

// A level 2 wraith registers itself as the floor's curse wraith and starts hidden, not attacking
// and without collision. When flag 0x10 kills a second one during construction, the reference ends
// up empty. It doesn't fall back to the first wraith, although the test still holds that one.
TEST_F(EnemyKindsTest, CurseWraithIsTheFloorsWraithUnlessTheRunKillsIt) {
    Ref<Wraith> curse = New<Wraith>()->New(1, 1, 2);
    EXPECT_EQ(enemyReferences().floorCurseWraith.get(), curse);
    EXPECT_TRUE(curse->doesNotAttack && curse->hidden && curse->hiding && !curse->collides);
    EXPECT_EQ(curse->crySound, u"cursewraithCry");
    SetRun({.runFlags = 0x10});
    Ref<Wraith> killed = New<Wraith>()->New(2, 2, 2);
    EXPECT_TRUE(killed->deleted);
    EXPECT_FALSE(enemyReferences().floorCurseWraith);
}

// The two flags must settle the outcome whatever the draws say, so both variants are built under
// 40 seeds. Run level 3 is used because there the mushroom makes a second draw of 0 to 25, as the
// table above shows, which the flags have to overrule.
TEST_F(EnemyKindsTest, LightMushroomNeverExplodingReadsTheLightDefinition) {
    SetRun({.level = 3});
    for (int32_t seed = 0; seed < 40; ++seed) {
        test::RandomStateGuard guard(seed * 7919, -1);
        Ref<MushroomLight> never = New<MushroomLight>()->New(0, 0, 1, true, false);
        Ref<MushroomLight> always = New<MushroomLight>()->New(0, 0, 1, false, true);
        EXPECT_EQ(never->name, u"mushroom_light");
        EXPECT_EQ(always->name, u"mushroom_exploding");
        EXPECT_TRUE(always->exploding);
    }
}

TEST_F(EnemyKindsTest, CloneReadsItsOwnDefinitionForAnyCharacter) {
    // Supplies a single clone definition. Type id 40 and the sheet name can then come only from
    // this entry, for both characters tried.
    UseEnemies(uR"(<clone type="1" id="40"><spritesheet>entities/clone.png</spritesheet></clone>)");
    for (int32_t character : {11, 0}) {
        UsePlayers({character});
        Ref<Clone> clone = New<Clone>()->New(0, 0, 1);
        EXPECT_EQ(clone->typeId, 40);
        EXPECT_EQ(clone->sprite->imageName, u"entities/clone.png");
    }
}

// With the vocals setting on, a level 3 shopkeeper reads the definition of type 8, so its typeId
// is 608 and not 603. Its level stays 3, which means that code comparing levels doesn't notice the
// shift.
TEST_F(EnemyKindsTest, ShopkeeperWithVocalsReadsTheShiftedDefinitionAndKeepsItsType) {
    UseEnemies(uR"(<shopkeeper type="3" id="603"/><shopkeeper type="8" id="608"/>)");
    UseSettings(uR"(<settings><game kirwenVocals="true"/></settings>)");
    Ref<Shopkeeper> shopkeeper = New<Shopkeeper>()->New(0, 0, 3, false);
    EXPECT_EQ(shopkeeper->typeId, 608);
    EXPECT_EQ(shopkeeper->level, 3);
    EXPECT_TRUE(shopkeeper->isNPC);
    EXPECT_TRUE(levelLists().npcs.Contains(shopkeeper.get()));
    // The last argument selects the monstrous form, which has its own sounds, a cage image in
    // front and behind, and a floor-wide reference. The plain shopkeeper above must have no cage.
    Ref<Shopkeeper> monstrous = New<Shopkeeper>()->New(0, 0, 5, true);
    EXPECT_EQ(std::make_tuple(monstrous->attackSound, monstrous->hitSound, monstrous->deathSound),
              std::make_tuple(String(u"shopkeeperMonstrousAttack"), String(u"shopkeeperMonstrousHit"),
                              String(u"shopkeeperMonstrousDeath")));
    EXPECT_EQ(monstrous->cageFront->imageName, u"level/cage_front.png");
    EXPECT_EQ(monstrous->cageBack->imageName, u"level/cage_back.png");
    EXPECT_EQ(shopkeeper->cageFront, nullptr);
    EXPECT_TRUE(enemyReferences().monstrousShopkeeper);
}

// One player in the range is enough: players 2 and 6 together make both services free, while
// player 2 alone pays 10 and 40.
TEST_F(EnemyKindsTest, TransmogrifierAndConjurerAreFreeForCharactersFiveToSeven) {
    UsePlayers({2});
    EXPECT_EQ(New<Transmogrifier>()->New(0, 0, 1, false)->cost, 10);
    Ref<Conjurer> conjurer = New<Conjurer>()->New(4, 5, 1, false);
    EXPECT_EQ(conjurer->cost, 40);
    // The conjurer at (4, 5) brings its own altar one cell to the right, at (5, 5). The altar
    // collides, and its initialX stays 0 although its x is 5.
    Ref<Thing> altar = conjurer->altar.get();
    ASSERT_TRUE(altar);
    EXPECT_EQ(std::make_tuple(altar->x, altar->y, altar->collides, altar->initialX),
              std::make_tuple(5, 5, true, 0));
    UsePlayers({2, 6});
    EXPECT_EQ(New<Transmogrifier>()->New(0, 0, 1, false)->cost, 0);
    EXPECT_EQ(New<Conjurer>()->New(0, 0, 1, false)->cost, 0);
}

// The requested type is one below the one in the definitions: asking for 0 reads the entry with
// type 1 and so gets id 90.
TEST_F(EnemyKindsTest, CrateReadsTheNextTypeAndChoosesContentsOnlyInSeededRuns) {
    UseEnemies(uR"(<crate type="1" id="90"/>)");
    Ref<Crate> unseeded = New<Crate>()->New(1, 1, 0, String(u"no_item"));
    EXPECT_EQ(unseeded->typeId, 90);
    EXPECT_FALSE(unseeded->contentsChosen);
    EXPECT_TRUE(unseeded->crateLike && unseeded->notOrdinary);
    EXPECT_TRUE(levelLists().crates.Contains(unseeded.get()));
    // Set only after the first crate is built, so the two crates show the difference between an
    // unseeded and a seeded run.
    runState().runSeed = 5;
    Ref<Crate> seeded = New<Crate>()->New(1, 1, 4, String(u"no_item"));
    EXPECT_TRUE(seeded->contentsChosen);
    EXPECT_EQ(seeded->contentsCode, 30);
    // The run is still seeded here, but contents given by the caller are kept and no choice is
    // made. Only crates passed no_item have their contents chosen.
    Ref<Crate> given = New<Crate>()->New(1, 1, 0, String(u"food_1"));
    EXPECT_EQ(given->contents, u"food_1");
    EXPECT_FALSE(given->contentsChosen);
}

// The level sets the outer light radius, 2.5 for level 1 and 3.5 for level 2. The floor-wide
// reference follows the nightmare built last, so the second replaces the first. These floats have
// exact binary forms, which lets plain equality work.
TEST_F(EnemyKindsTest, NightmareLightsByLevelAndBecomesTheFloorsNightmare) {
    Ref<Nightmare> first = New<Nightmare>()->New(0, 0, 1);
    EXPECT_EQ(std::make_tuple(first->lightOuter, first->lightFalloff, first->brightness),
              std::make_tuple(2.5f, 2.5f, -15.0f));
    Ref<Nightmare> second = New<Nightmare>()->New(0, 0, 2);
    EXPECT_EQ(second->lightOuter, 3.5f);
    EXPECT_EQ(enemyReferences().nightmare.get(), second);
}

// Slime phases against walls.
struct SlimePhaseRow {
    const char* label;
    // Five rows of five cells, with # for a wall. The slime stands in the middle cell, at column 2
    // of row 2.
    std::vector<std::string> picture;
    int32_t level;
    int32_t expected;  // -1: the drawn phase
};

TEST_F(EnemyKindsTest, SlimePhaseFollowsTheWallsAroundIt) {
    // Walls pick the phase only when they leave a clear answer. A level 1 slime gets phase 0 in
    // the open and 1 with a wall above, but with walls both above and below it keeps the drawn
    // phase. A level 3 slime gets 3 with walls at its right and below that cell, and keeps the
    // draw when boxed in on four sides.
    const std::vector<SlimePhaseRow> rows = {
        {"level 3 open", {".....", ".....", ".....", ".....", "....."}, 3, 0},
        {"level 3 wall right", {".....", ".....", "...#.", "...#.", "....."}, 3, 3},
        {"level 3 boxed", {".....", "..#..", ".#.#.", "..#..", "....."}, 3, -1},
        {"level 1 walls above and below", {".....", "..#..", ".....", "..#..", "....."}, 1, -1},
        {"level 1 open", {".....", ".....", ".....", ".....", "....."}, 1, 0},
        {"level 1 wall above", {".....", "..#..", ".....", ".....", "....."}, 1, 1},
    };
    for (const SlimePhaseRow& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        // The floor must be drawn before the slime is made, because the phase is settled from the
        // walls during construction.
        test::DrawFloor(row.picture);
        DrawRecorder draws;
        Ref<Slime> slime = New<Slime>()->New(2, 2, row.level);
        ASSERT_FALSE(draws.draws().empty());
        // The first draw is the phase, and it is made even when the walls then override it. It is
        // read back here for the rows that expect it to survive.
        const int32_t drawn = draws.draws().front().result;
        EXPECT_EQ(slime->phase, row.expected == -1 ? drawn : row.expected);
        EXPECT_TRUE(slime->alwaysActive);
        TearDown();
    }
}

// Directions run from 0 to 3, with 0 for right and 2 for left, and sideFlags holds one bit for
// each open direction. Only left is open here. A zombie that drew right has left behind it, so it
// keeps 0 and stores 2 as pending. With the other three draws left isn't behind, so it walks 2 at
// once with nothing pending, shown as -1.
TEST_F(EnemyKindsTest, ElectricZombieOnAOneWayWirePausesBeforeTurningBack) {
    std::set<int32_t> seen;
    // Tries seeds until the four possible draws have all turned up, with a limit so that the loop
    // ends even if one never does.
    for (int32_t seed = 1; seed < 400 && seen.size() < 4; ++seed) {
        SetUp();
        Tile* wire = test::PutTile(0, 0, 20);
        // The open sides must be set before the zombie is built, since it picks its direction
        // during construction.
        wire->sideFlags = 1 << 2;  // only left is open
        test::RandomStateGuard guard(seed * 104729, -1);
        DrawRecorder draws;
        Ref<ZombieElectric> zombie = New<ZombieElectric>()->New(0, 0, 1);
        const int32_t drawn = draws.draws().at(0).result;
        seen.insert(drawn);
        if (drawn == 0) {
            EXPECT_EQ(std::make_pair(zombie->walkDirection, zombie->pendingDirection), std::make_pair(0, 2));
        } else {
            EXPECT_EQ(std::make_pair(zombie->walkDirection, zombie->pendingDirection), std::make_pair(2, -1));
        }
        TearDown();
    }
    // Fails if a starting direction was never drawn, in which case its branch above would have
    // gone untested.
    EXPECT_EQ(seen.size(), 4u);
}

// Right and left are both open, so the flags are 1 + 4 = 5. Drawing 0 puts left behind the zombie
// and leaves right, giving 0. Drawing 1 or 3 leaves both ways free and the higher number, 2, wins.
// Drawing 2 rules out right and again gives 2. A usable way exists in each case, so nothing is
// left pending.
TEST_F(EnemyKindsTest, ElectricZombieTakesTheHighestOpenWayThatIsNotBehindIt) {
    std::set<int32_t> seen;
    for (int32_t seed = 1; seed < 400 && seen.size() < 4; ++seed) {
        SetUp();
        Tile* wire = test::PutTile(0, 0, 20);
        wire->sideFlags = (1 << 0) | (1 << 2);  // right and left
        test::RandomStateGuard guard(seed * 104729, -1);
        DrawRecorder draws;
        Ref<ZombieElectric> zombie = New<ZombieElectric>()->New(0, 0, 1);
        const int32_t drawn = draws.draws().at(0).result;
        seen.insert(drawn);
        EXPECT_EQ(zombie->walkDirection, drawn == 0 ? 0 : 2);
        EXPECT_EQ(zombie->pendingDirection, -1);
        TearDown();
    }
    EXPECT_EQ(seen.size(), 4u);
}

// Tile type 0 is not a wire, unlike type 20 in the two tests above, so no open sides are consulted
// and the drawn direction stands.
TEST_F(EnemyKindsTest, ElectricZombieOffAWireKeepsItsDraw) {
    test::PutTile(0, 0, 0);
    DrawRecorder draws;
    Ref<ZombieElectric> zombie = New<ZombieElectric>()->New(0, 0, 1);
    EXPECT_EQ(zombie->walkDirection, draws.draws().at(0).result);
}

}  // namespace
}  // namespace ossar
