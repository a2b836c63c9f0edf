/*
 * Checks what an enemy's death leaves behind: dropped items, bombs, crates, changed tiles, and
 * cleared lists and shared references. Enemies come either from their kind's full New or from the
 * registered helper, which runs just the base registration; then Die is called and the global
 * lists, tiles and run state are read back. Other tests cover the outward push of enemies, the
 * placing of skeletons and the floor effects that deaths rely on. All of this state is global, so
 * tests that loop over rows run SetUp and TearDown again for each row.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/EnemyKinds.h"
#include "levellib/enemies/EnemyPlacementMoves.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/FloorEffects.h"
#include "levellib/enemies/KindsFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/SearchBound.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/tiles/SpikeTrap.h"

namespace ossar {
namespace {

// Holds every item name the tests expect to see dropped; a new expected drop needs its element
// here too.
constexpr const char16_t* kItems =
    u"<items><scroll_gigantism/><resource_coin0/><resource_coin10/><head_crown_of_greed/><blood_drum/>"
    u"<scroll_transmute/><food_2/><food_1/><bag_holding/></items>";

class EnemyDeathsTest : public test::KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        // Because this is part of SetUp, the loops that call SetUp per row get the item data again
        // as well.
        UseGameData(kItems);
    }
    // Returns the names in list order, so comparing the result checks the number and order of
    // drops as well as their names.
    static std::vector<String> droppedItems() {
        std::vector<String> names;
        for (const Ref<Item>& item : itemLists().levelItems.ToArray()) names.push_back(item->name);
        return names;
    }
    template <class Kind>
    static Ref<Kind> registered(int32_t x, int32_t y) {
        Ref<Kind> enemy = New<Kind>();
        enemy->x = x;
        enemy->y = y;
        // The qualified call runs the base class's New rather than the kind's own New(x, y,
        // level), so the enemy is registered at its position without the kind's own setup.
        enemy->Enemy::New();
        return enemy;
    }
};

TEST_F(EnemyDeathsTest, LordDropsOnePrizeOnlyWithCoinsToDrop) {
    struct Row {
        int32_t coins;
        bool gigantism;
        std::vector<String> drops;
    };
    // No coins means no prize, even with the gigantism flag set. With 3 coins the flag decides
    // between the scroll and a single coin item, so the two prizes never come together.
    for (const Row& row :
         {Row{0, true, {}}, Row{3, true, {u"scroll_gigantism"}}, Row{3, false, {u"resource_coin0"}}}) {
        // This comes on top of the fixture's own SetUp and gives each row an empty item list;
        // otherwise the drop of the second row would still be there in the third.
        SetUp();
        Ref<Bat> lord = registered<Bat>(1, 1);
        lord->isLord = true;
        lord->coinsToDrop = row.coins;
        lord->lordDropsGigantism = row.gigantism;
        lord->Die();
        EXPECT_EQ(droppedItems(), row.drops);
        EXPECT_TRUE(lord->deleted);
        TearDown();
    }
}

TEST_F(EnemyDeathsTest, TheLastSealedMinibossReopensTheStartRoom) {
    // The tile is 0 before a wall of type 100 is set over it, and 0 is what it must return to when
    // the room reopens.
    test::PutTile(0, 0, 0);
    Level::SetMinibossWallAt(0, 0, 100);
    Ref<Bat> first = registered<Bat>(2, 2);
    Ref<Bat> second = registered<Bat>(3, 3);
    for (const Ref<Bat>& boss : {first, second}) {
        boss->miniboss = true;
        boss->sealedStartEnemy = true;
    }
    // The second sealed miniboss is still alive, so the wall has to stay at 100 after this death.
    first->Die();
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), 100);
    second->Die();
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), 0);
}

TEST_F(EnemyDeathsTest, KingCongaTakesTheFloorWithIt) {
    test::PutTile(0, -5, 1);
    std::vector<Ref<Bat>> others;
    // The bats stand along row 3 while the king is at row -5, so their deaths show an effect on
    // the whole level and not just on neighbours.
    for (int32_t i = 0; i < 10; ++i) others.push_back(registered<Bat>(i, 3));
    Ref<KingConga> king = New<KingConga>()->New(0, -5, 1);
    // The test sets the shared reference itself, so that the last check has something to see
    // cleared by the death.
    enemyReferences().kingConga = king;
    king->Die();
    EXPECT_TRUE(levelLists().enemies.IsEmpty());
    EXPECT_EQ(Level::GetTileTypeAt(0, -5), 0);
    for (const Ref<Bat>& bat : others) EXPECT_TRUE(bat->deleted && bat->coinsFlagged);
    EXPECT_FALSE(enemyReferences().kingConga);
}

TEST_F(EnemyDeathsTest, SarcophagusCoinsFollowItsLevelAndShakes) {
    Ref<Sarcophagus> sarcophagus = New<Sarcophagus>()->New(0, 0, 2);
    // The 1 is there to be overwritten: Die works out the coins afresh and ends at 25 for this
    // level 2 sarcophagus.
    sarcophagus->coinsToDrop = 1;
    sarcophagus->Die();
    EXPECT_EQ(sarcophagus->coinsToDrop, 25);
    EXPECT_TRUE(levelLists().sarcophagi.IsEmpty());
    Ref<Sarcophagus> shaken = New<Sarcophagus>()->New(0, 0, 2);
    // Two shakes, kept in valueA, bring the coins of an otherwise equal sarcophagus down from 25
    // to 10.
    shaken->valueA = 2;
    shaken->Die();
    EXPECT_EQ(shaken->coinsToDrop, 10);
}

TEST_F(EnemyDeathsTest, BomberLeavesABombOnlyWhenKilled) {
    Ref<GoblinBomber> removed = New<GoblinBomber>()->New(0, 0, 1);
    // The bomber still has health, so Die counts as a removal and leaves no bomb. Setting health
    // to 0 first, as below, is what makes it a kill.
    removed->Die();
    EXPECT_TRUE(itemLists().bombs.IsEmpty());
    Ref<GoblinBomber> killed = New<GoblinBomber>()->New(2, 0, 1);
    killed->health = 0;
    killed->Die();
    ASSERT_EQ(itemLists().bombs.Count(), 1);
    EXPECT_EQ(itemLists().bombs.First()->x, 2);
}

TEST_F(EnemyDeathsTest, GorgonLeavesACrateUnlessAPlayerStandsThere) {
    Ref<Gorgon> gorgon = New<Gorgon>()->New(1, 1, 2);
    // The value comes back as the countdown of the crate that the gorgon leaves.
    gorgon->valueA = 7;
    gorgon->Die();
    ASSERT_EQ(levelLists().crates.Count(), 1);
    Ref<Crate> crate = std::static_pointer_cast<Crate>(levelLists().crates.First());
    EXPECT_EQ(std::make_tuple(crate->crateType, crate->contents, crate->countdown),
              std::make_tuple(4, String(u"no_item"), 7));
    Ref<test::TestPlayer> player = New<test::TestPlayer>();
    player->x = 3;
    player->y = 3;
    gameStatics().players[0] = player;
    // This gorgon dies on the very tile of the player at (3, 3), so no crate is added and the
    // count stays at the 1 left by the first gorgon.
    New<Gorgon>()->New(3, 3, 1)->Die();
    EXPECT_EQ(levelLists().crates.Count(), 1);
}

TEST_F(EnemyDeathsTest, KilledShopkeeperDropsItsCrownAndSchedulesTheGhost) {
    SetRun({.level = 2, .depth = 2});
    Ref<Shopkeeper> shopkeeper = New<Shopkeeper>()->New(0, 0, 1, false);
    shopkeeper->health = 0;
    shopkeeper->Die();
    EXPECT_EQ(droppedItems(), std::vector<String>{u"head_crown_of_greed"});
    const RunState& run = runState();
    EXPECT_TRUE(run.shopkeeperDead);
    // The ghost is due one floor further on at the same depth: level 2 of depth 2 gives depth 2,
    // floor 3.
    EXPECT_EQ(std::make_pair(run.ghostDepth, run.ghostFloor), std::make_pair(2, 3));
    EXPECT_FALSE(levelLists().npcs.Contains(shopkeeper.get()));
    EXPECT_FALSE(enemyReferences().monstrousShopkeeper);
}

TEST_F(EnemyDeathsTest, ShopkeeperGhostInTheAllZonesRunComesOnTheNextDepth) {
    SetRun({.level = 2, .depth = 3});
    runState().allZonesMode = true;
    Ref<Shopkeeper> shopkeeper = New<Shopkeeper>()->New(0, 0, 1, false);
    shopkeeper->health = 0;
    // With outOfPlay set, the killed shopkeeper drops no crown, but the ghost is still scheduled.
    shopkeeper->outOfPlay = true;
    shopkeeper->Die();
    EXPECT_TRUE(droppedItems().empty());
    // In this mode the depth moves on and the floor number stays: depth 3, level 2 gives depth 4,
    // floor 2, where the ordinary run above moved on by a floor.
    EXPECT_EQ(std::make_pair(runState().ghostDepth, runState().ghostFloor), std::make_pair(4, 2));
}

TEST_F(EnemyDeathsTest, DeathsWithMissingReferencesSkipThatStep) {
    // None of the objects these three kinds refer to are set up. Each death has to pass over the
    // missing ones and still finish, down to the deleted flag and, for the conjurer, its drop.
    Ref<Conjurer> conjurer = registered<Conjurer>(0, 0);
    conjurer->Die();
    EXPECT_TRUE(conjurer->deleted);
    EXPECT_EQ(droppedItems(), std::vector<String>{u"bag_holding"});
    Ref<DeadRinger> ringer = registered<DeadRinger>(0, 0);
    ringer->Die();
    EXPECT_TRUE(ringer->deleted);
    Ref<Shriner> shriner = New<Shriner>()->New(0, 0, 1, false);
    shriner->Die();
    EXPECT_TRUE(shriner->deleted);
}

TEST_F(EnemyDeathsTest, YetiWhoseTileEffectWasClearedLeavesTheTile) {
    test::PutTile(0, 0, 0);
    test::PutTile(1, 0, 0);
    Ref<Yeti> quiet = New<Yeti>()->New(0, 0, 1);
    // Clearing the flag before Die is the one difference between the two yetis; the second keeps
    // it and turns its tile from 0 to 11.
    quiet->leavesTileEffect = false;
    quiet->Die();
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), 0);
    New<Yeti>()->New(1, 0, 1)->Die();
    EXPECT_EQ(Level::GetTileTypeAt(1, 0), 11);
}

// One case for tile (0, 0): what lies there before, the effect to run, and the expected tile and
// trap. The trapAlive value is looked at just for rows that place a trap, so in the others it is
// filler.
struct EffectRow {
    const char* label;
    int32_t tileBefore;
    bool trap;
    bool permanentTrap;
    bool exit;
    std::function<void()> effect;
    int32_t tileAfter;
    bool trapAlive;
};

TEST_F(EnemyDeathsTest, FloorEffects) {
    // The outcome depends on the tile already there. Coals turn floor 0 into 10, ice 11 into water
    // 4, and water 4 into floor 0, so coals on ice need two goes to reach plain floor. Ice
    // likewise turns coals 10 into 4.
    const std::vector<EffectRow> rows = {
        {"coals on floor", 0, false, false, false, [] { LeaveHotCoalsAt(0, 0); }, 10, false},
        {"coals melt ice", 11, false, false, false, [] { LeaveHotCoalsAt(0, 0); }, 4, false},
        {"coals dry water", 4, false, false, false, [] { LeaveHotCoalsAt(0, 0); }, 0, false},
        {"coals remove a permanent trap", 0, true, true, false, [] { LeaveHotCoalsAt(0, 0); }, 10, false},
        {"ice on coals", 10, false, false, false, [] { LeaveIceAt(0, 0); }, 4, false},
        {"ice on deep water", 5, false, false, false, [] { LeaveIceAt(0, 0); }, 0, false},
        {"ice removes a trap", 0, true, false, false, [] { LeaveIceAt(0, 0); }, 11, false},
        {"ice on the exit", 0, false, false, true, [] { LeaveIceAt(0, 0); }, 0, false},
        {"ice on a wall", 100, false, false, false, [] { LeaveIceAt(0, 0); }, 100, false},
        {"water ball leaves tar", 0, true, false, false, [] { LeaveTileAt(0, 0, 8); }, 8, false},
        {"water keeps a permanent trap", 0, true, true, false, [] { LeaveTileAt(0, 0, 4); }, 4, true},
        {"water on the exit", 0, true, false, true, [] { LeaveTileAt(0, 0, 4); }, 0, true},
    };
    for (const EffectRow& row : rows) {
        SCOPED_TRACE(row.label);
        SetUp();
        test::PutTile(0, 0, row.tileBefore);
        Ref<SpikeTrap> trap;
        if (row.trap) {
            trap = New<SpikeTrap>()->New(0, 0);
            // Being permanent saves a trap from LeaveTileAt with water, but not from
            // LeaveHotCoalsAt.
            trap->permanent = row.permanentTrap;
        }
        // An exit shields its tile. Both exit rows keep tile 0, and in the water row the trap
        // survives too, although it is not permanent.
        if (row.exit) Level::AddExit(0, 0, 1, 1);
        row.effect();
        EXPECT_EQ(Level::GetTileTypeAt(0, 0), row.tileAfter);
        if (trap) {
            EXPECT_EQ(!trap->deleted, row.trapAlive);
        }
        TearDown();
    }
}

TEST_F(EnemyDeathsTest, ColdSlimesAndCauldronsLeaveIceAndHotOnesCoals) {
    // Each enemy dies on a tile of its own. On a shared tile the effects would react with each
    // other, as when coals on ice give water.
    for (int32_t x = 0; x < 4; ++x) test::PutTile(x, 0, 0);
    New<Slime>()->New(0, 0, 4)->Die();
    New<Slime>()->New(1, 0, 5)->Die();
    New<TrapCauldron>()->New(2, 0, 2)->Die();
    New<Cauldron>()->New(3, 0, 1)->Die();
    std::vector<int32_t> types;
    for (int32_t x = 0; x < 4; ++x) types.push_back(Level::GetTileTypeAt(x, 0));
    EXPECT_EQ(types, (std::vector<int32_t>{11, 10, 11, 10}));
}

TEST_F(EnemyDeathsTest, PushWalkMovesAwayFromTheOriginUntilSomethingSolid) {
    // The offset of -4 puts the origin in the middle: the walls are at -4 and 4 on both axes, and
    // the open cells run from -3 to 3.
    test::DrawFloor({"#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
                     "#.......#", "#.......#", "#########"},
                    -4, -4);
    Ref<Goblin> right = New<Goblin>()->New(3, 1, 1);
    // Where both distances from the origin are equal, here 2 and 2, the push goes along y: the
    // goblin ends at (2, -3).
    Ref<Goblin> up = New<Goblin>()->New(2, -2, 1);
    // At the origin itself there is no direction away from it, and the walk goes down, three steps
    // to (0, 3).
    Ref<Goblin> down = New<Goblin>()->New(0, 0, 1);
    // The bat checks that enemies without the push flag are left where they are.
    Ref<Bat> unflagged = New<Bat>()->New(-2, 0, 1);
    PushFlaggedEnemiesOutward();
    EXPECT_EQ(std::make_pair(right->x, right->y), std::make_pair(3, 1));  // (4, 1) is the wall
    EXPECT_EQ(std::make_pair(up->x, up->y), std::make_pair(2, -3));
    EXPECT_EQ(std::make_pair(down->x, down->y), std::make_pair(0, 3));
    EXPECT_EQ(std::make_pair(unflagged->x, unflagged->y), std::make_pair(-2, 0));
    // The last position is where the whole walk began, (0, 0), and not the square before the final
    // step, (0, 2).
    EXPECT_EQ(std::make_pair(down->lastX, down->lastY), std::make_pair(0, 0));
}

TEST_F(EnemyDeathsTest, PushWalkStopsBeforeATrap) {
    test::DrawFloor({"#########", "#.......#", "#########"}, -4, -1);
    // The trap lies on open floor, one cell before the wall at x 4. The goblin starts at x 1 and
    // must stop at 2, so a trap ends the walk just as a wall does.
    New<SpikeTrap>()->New(3, 0);
    Ref<Goblin> goblin = New<Goblin>()->New(1, 0, 1);
    PushFlaggedEnemiesOutward();
    EXPECT_EQ(std::make_pair(goblin->x, goblin->y), std::make_pair(2, 0));
}

TEST_F(EnemyDeathsTest, PushWalkOnAMapWithAnOpenEdgeEndsTheRequest) {
    // The row has no walls, so the walk to the right meets nothing solid. It has to give up with
    // an exception instead of running on without end.
    test::DrawFloor({"......"}, 0, 0);
    New<Goblin>()->New(3, 0, 1);
    EXPECT_THROW(PushFlaggedEnemiesOutward(), SearchBoundError);
}

TEST_F(EnemyDeathsTest, FortissimoleSkeletonsFillTheFreeCellsOfTheirRows) {
    SetRun({.depth = 4});
    // One cell is taken by this wall and another by the player at (0, -13); twelve skeletons fill
    // the rest.
    test::PutTile(-3, -14, 100);
    Ref<test::TestPlayer> player = New<test::TestPlayer>();
    player->x = 0;
    player->y = -13;
    gameStatics().players[0] = player;
    test::DrawRecorder draws;
    PlaceFortissimoleSkeletons();
    // Every free cell is filled, so the placing uses no random numbers and does not shift later
    // draws.
    EXPECT_TRUE(draws.draws().empty());
    const std::vector<Ref<Enemy>> skeletons = levelLists().enemies.ToArray();
    ASSERT_EQ(skeletons.size(), 12u);
    for (const Ref<Enemy>& skeleton : skeletons) {
        EXPECT_EQ(skeleton->level, 3);
        EXPECT_TRUE(skeleton->standsStill && skeleton->isLightSource);
    }
    // The cells are filled column by column. With (-3, -14) walled, the first skeleton stands at
    // (-3, -13) and the next at the top of the following column, (-2, -14).
    EXPECT_EQ(std::make_pair(skeletons[0]->x, skeletons[0]->y), std::make_pair(-3, -13));
    EXPECT_EQ(std::make_pair(skeletons[1]->x, skeletons[1]->y), std::make_pair(-2, -14));
}

TEST_F(EnemyDeathsTest, AFinalBossTornDownWithItsFloorLeavesLaterGargoylesAlone) {
    Ref<Bonewaltzer> boss = New<Bonewaltzer>()->New(0, 0, 1);
    // While a final boss is registered, a gargoyle asked for at level 5 comes out at level 7.
    // After the teardown the same request must give 5, which fails if the reference to the boss is
    // left behind.
    EXPECT_EQ(New<Gargoyle>()->New(1, 1, 5)->level, 7);
    DieAllNonPersistentEntities();
    EXPECT_FALSE(enemyReferences().finalBoss);
    EXPECT_EQ(New<Gargoyle>()->New(1, 1, 5)->level, 5);
}

TEST_F(EnemyDeathsTest, DyingTwiceDoesNothingMore) {
    Ref<FakeWall> wall = New<FakeWall>()->New(0, 0, 1);
    wall->Die();
    // The second call must find the wall already dead, or a second coin item would be in the list.
    wall->Die();
    EXPECT_EQ(droppedItems(), std::vector<String>{u"resource_coin10"});
}

}  // namespace
}  // namespace ossar
