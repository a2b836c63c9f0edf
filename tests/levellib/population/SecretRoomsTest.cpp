/*
 * Checks how sealed rooms are filled, from the choice of a recipe to the items, chests, traps and
 * enemies that end up in the cells. A test sets the zone and floor, builds one or more small
 * rooms, and then, where the outcome depends on chance, picks a seed whose first draws lead to the
 * branch it wants. The recorder starts after the room is built, so the compared ranges are those
 * of the filling code alone. Results are read back from the shared level, item and enemy lists.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/EnemyList.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Chest.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/population/PopulationFixture.h"
#include "levellib/population/PopulationHelpers.h"
#include "levellib/population/SecretRoomContents.h"
#include "levellib/population/SecretRoomRecipes.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/Trap.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::Ranges;

class SecretRoomsTest : public test::PopulationTest {
protected:
    // A full reset for the rows of a table. Unlike NextRow it does not carry the run state across,
    // so the loops below set zone, floor and level values after this call, not before it.
    void restart() {
        TearDown();
        SetUp();
    }
    // The base SetUp loads game data without items, so the item definitions have to be loaded
    // after it; UseItems replaces the whole document.
    void SetUp() override {
        PopulationTest::SetUp();
        // Items that stand still: no bouncer draws.
        String items;
        // A bouncer draw would add ranges to the recorded lists and shift the later draws away
        // from the values the seeds were searched for.
        for (const char16_t* name :
             {u"bomb", u"bomb_3", u"misc_golden_key", u"misc_glass_key", u"misc_potion", u"food_1", u"food_2",
              u"food_3", u"food_4", u"food_carrot", u"food_cookies"})
            items += u"<" + String(name) + u" bouncer=\"False\"/>";
        for (const char16_t* name : {u"resource_coin0", u"resource_coin10"})
            items += u"<" + String(name) + u" bouncer=\"False\" isCoin=\"True\"/>";
        UseItems(items);
    }

    // A sealed room of w x h (walls included in the rectangle) at (x, 0), floor type 19 inside.
    static RoomData& secretRoom(int32_t x, int32_t w, int32_t h, int32_t kind = 5) {
        // Both ends are included, so a room of w x h covers w + 1 by h + 1 tiles and its interior
        // has (w - 1) x (h - 1) cells. secretRoom(0, 2, 2) has the single cell (1, 1);
        // secretRoom(0, 4, 3) has 3 x 2 cells.
        for (int32_t i = 0; i <= w; ++i)
            for (int32_t j = 0; j <= h; ++j) {
                const bool edge = i == 0 || j == 0 || i == w || j == h;
                test::PutTile(x + i, j, edge ? kTileDirtWall : kTileSealedFloor);
            }
        return test::AddRoom(x, 0, w, h, kind);
    }
    // Names come in list order, and the result is empty when nothing lies on the cell, so
    // comparing with a one-name vector also proves that no second item is there.
    static std::vector<String> itemNamesAt(int32_t x, int32_t y) {
        std::vector<String> names;
        for (const Ref<Item>& item : itemLists().levelItems.ToArray())
            if (item->x == x && item->y == y) names.push_back(item->name);
        return names;
    }
};

// Rows sit close to the limits of h. For B, 51 gives a trap room and 62 enemies, while C still
// gives a trap room at 65 and enemies from 66. In the all-zones run A changes from chest to trap
// room between 25 and 26. Size matters at low h: with h 5 variant B makes a cross in the 5 x 5
// room but a chest in the 3 x 3 one.
TEST_F(SecretRoomsTest, RecipeThresholdsPerVariant) {
    const RoomData big(0, 0, 5, 5, 5, false);
    const RoomData small(0, 0, 3, 3, 5, false);
    const RoomData narrow(0, 0, 3, 5, 5, false);
    using R = SecretRecipe;
    using V = SecretVariant;
    struct Case {
        V variant;
        const RoomData* room;
        int32_t h;
        bool allZones;
        R recipe;
    };
    const Case cases[] = {
        {V::A, &small, 2, false, R::Crates},  {V::B, &big, 0, false, R::Cross},
        {V::C, &narrow, 4, false, R::Chest},  {V::A, &big, 5, false, R::Chest},
        {V::B, &big, 5, false, R::Cross},     {V::C, &big, 5, false, R::Cross},
        {V::B, &small, 5, false, R::Chest},   {V::A, &big, 50, false, R::Chest},
        {V::B, &big, 51, false, R::TrapRoom}, {V::A, &big, 62, false, R::TrapRoom},
        {V::B, &big, 62, false, R::Enemies},  {V::C, &big, 65, false, R::TrapRoom},
        {V::C, &big, 66, false, R::Enemies},  {V::A, &big, 25, true, R::Chest},
        {V::A, &big, 26, true, R::TrapRoom},  {V::B, &big, 45, true, R::TrapRoom},
        {V::C, &big, 46, true, R::Enemies},   {V::C, &small, 3, true, R::Crates},
    };
    for (const Case& c : cases) {
        runState().allZonesMode = c.allZones;
        EXPECT_EQ(SecretRecipeOf(c.variant, *c.room, c.h), c.recipe)
            << static_cast<int>(c.variant) << " h " << c.h << " all zones " << c.allZones;
    }
}

// Both wanted items are due at once: the bomb because its flag is pending, the key because this is
// floor 2 of zone 1. The first room in the list takes the bomb and clears the flag, the second
// takes the key.
TEST_F(SecretRoomsTest, BombThenKeyThenNothingElse) {
    runState().currentZone = 1;
    runState().currentLevel = 2;
    levelState().lockedShopBombPending = true;
    const RoomData& first = secretRoom(0, 2, 2);  // one cell: (1, 1)
    secretRoom(10, 2, 2);
    EXPECT_TRUE(FillSecretRooms());
    EXPECT_FALSE(levelState().lockedShopBombPending);
    const std::vector<String> bomb = itemNamesAt(first.x + 1, 1);
    ASSERT_EQ(bomb.size(), 1u);
    // No seed is chosen in this test, so either bomb name has to be accepted.
    EXPECT_TRUE(bomb[0] == u"bomb" || bomb[0] == u"bomb_3");
    EXPECT_EQ(itemNamesAt(11, 1), std::vector<String>{u"misc_golden_key"});
    // Two items in all: a room that received the bomb or the key gets no further item.
    EXPECT_EQ(itemLists().levelItems.Count(), 2);
}

// No room is added in any row, so an item that is wanted has nowhere to go. The key is wanted on
// floor 2 of zones 1 and 2. A pending bomb gives false in those zones on floor 1, but the zone 4
// row stays true with the bomb pending.
TEST_F(SecretRoomsTest, FalseWhenBombOrKeyFindsNoRoom) {
    struct Case {
        int32_t zone, floor;
        bool bomb;
        bool result;
    };
    for (const Case c : {Case{1, 2, false, false}, Case{1, 1, true, false}, Case{2, 2, false, false},
                         Case{2, 1, true, false}, Case{4, 2, true, true}, Case{3, 2, false, true}}) {
        restart();
        runState().currentZone = c.zone;
        runState().currentLevel = c.floor;
        levelState().lockedShopBombPending = c.bomb;
        EXPECT_EQ(FillSecretRooms(), c.result) << c.zone << "-" << c.floor;
    }
    // The same zone and floor as the first row above, which gave false; only the all-zones flag
    // differs.
    restart();
    runState().currentZone = 1;
    runState().currentLevel = 2;
    runState().allZonesMode = true;  // no key in the all-zones run
    EXPECT_TRUE(FillSecretRooms());
}

// Run flag 0x10 turns the pending bomb into coins, which still take up a room.
TEST_F(SecretRoomsTest, CoinsInsteadOfTheBomb) {
    runState().currentZone = 3;
    runState().currentDepth = 5;
    runState().runFlags = 0x10;
    levelState().lockedShopBombPending = true;
    secretRoom(0, 2, 2);
    DrawRecorder draws;
    EXPECT_TRUE(FillSecretRooms());
    // The last two draws choose the cell. Their range is (0, 0) because the interior is one cell
    // wide and one cell high, yet they are still made.
    EXPECT_EQ(draws.ranges(), Ranges({{0, 100}, {0, 0}, {0, 0}}));
    ASSERT_EQ(itemNamesAt(1, 1).size(), 1u);
    EXPECT_EQ(itemLists().levelItems.First()->data, 45);
}

TEST_F(SecretRoomsTest, SmallRoomGetsFourCrates) {
    runState().currentZone = 3;
    runState().currentDepth = 1;  // crates without the trap-chest roll
    secretRoom(0, 3, 3);
    // An h of 4 in a 3 x 3 room leads to the crates recipe.
    test::UseSeed(test::SeedFor({{0, 100, 4}}));
    DrawRecorder draws;
    EXPECT_TRUE(FillSecretRooms());
    // The range (1, 100) is in the filter although none is expected, so a draw over it would make
    // the comparison fail. The four (0, 1) draws are one for each crate.
    EXPECT_EQ(test::Only(draws, {{0, 100}, {0, 1}, {1, 100}}),
              Ranges({{0, 100}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}));
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const Ref<Enemy>& crate : levelLists().enemies.ToArray()) cells.emplace_back(crate->x, crate->y);
    // The interior is walked row by row with x running fastest, and the list keeps that order.
    EXPECT_EQ(cells, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
}

// A 4 x 4 room has a 3 x 3 interior with its centre at (2, 2). The prize goes there, and the four
// cells that share a side with it get the traps.
TEST_F(SecretRoomsTest, CrossGuardsThePrize) {
    runState().currentZone = 3;
    runState().currentLevel = 1;
    secretRoom(0, 4, 4);
    // h 0 (cross), t 0 (bounce traps), then the prize coin flip and the food.
    test::UseSeed(test::SeedFor({{0, 100, 0}, {0, 2, 0}, {0, 1, 0}, {0, 5, -1}}));
    DrawRecorder draws;
    EXPECT_TRUE(FillSecretRooms());
    EXPECT_EQ(draws.ranges(), Ranges({{0, 100}, {0, 2}, {0, 1}, {0, 5}}));
    const std::vector<Ref<Trap>> traps = levelLists().traps.ToArray();
    ASSERT_EQ(traps.size(), 4u);
    // Rows are x, y and direction, in the order the traps are created: the two on the prize's row
    // first, then the two in its column.
    const int32_t cells[4][3] = {{1, 2, 0}, {3, 2, 1}, {2, 1, 2}, {2, 3, 3}};
    for (size_t i = 0; i < 4; ++i) {
        // The cast is unchecked and holds only because the seed gives t the value 0, which selects
        // bounce traps.
        const auto& trap = static_cast<const BounceTrap&>(*traps[i]);
        EXPECT_EQ(std::make_tuple(trap.x, trap.y, trap.direction),
                  std::make_tuple(cells[i][0], cells[i][1], cells[i][2]));
        EXPECT_FALSE(trap.replaceable);
    }
    EXPECT_EQ(itemNamesAt(2, 2).size(), 1u);
}

// Here h is 1 and t is 1, which makes the traps spikes. Only the first two ranges are compared,
// since the prize is not the point: t is drawn over (0, 1) here and over (0, 2) in the cross test
// above.
TEST_F(SecretRoomsTest, ZoneFiveCrossOfVariantB) {
    runState().currentZone = 5;
    runState().currentLevel = 3;  // no coin flip on floor 3: t over 0..1
    secretRoom(0, 4, 4);
    test::UseSeed(test::SeedFor({{0, 100, 1}, {0, 1, 1}, {0, 1, 1}}));
    DrawRecorder draws;
    FillSecretRooms();
    EXPECT_EQ(draws.ranges().front(), std::make_pair(0, 100));
    EXPECT_EQ(draws.ranges()[1], std::make_pair(0, 1));
    EXPECT_EQ(levelLists().traps.First()->kind, kTrapSpike);
}

// The chest recipe on a one-cell room: the cell's two draws, then r, s and d; with no chest left the
// mimic's level is not drawn.
TEST_F(SecretRoomsTest, ChestCountZeroStillDraws) {
    runState().currentZone = 3;
    runState().currentLevel = 5;
    levelState().chestsRemaining = 0;
    const RoomData& room = secretRoom(0, 2, 2);
    // This gives r 3, s 2 and d 10, so neither the crate branch, which needs r 0, nor a mimic is
    // in play.
    test::UseSeed(test::SeedFor({{0, 0, 0}, {0, 0, 0}, {0, 40, 3}, {0, 4, 2}, {0, 99, 10}}));
    DrawRecorder draws;
    PlaceSecretChest(SecretVariant::B, room);
    // A mimic would add a draw over (0, 9) for its level; the list ends before it.
    EXPECT_EQ(draws.ranges(), Ranges({{0, 0}, {0, 0}, {0, 40}, {0, 4}, {0, 99}}));
    EXPECT_EQ(levelLists().enemies.Count(), 0);
    EXPECT_EQ(itemLists().chests.Count(), 0);
    EXPECT_EQ(levelState().chestsRemaining, 0);
}

// An r of 0 gives a crate once a floor, and secretCratePlaced remembers it. The crate does not use
// up a chest, so chestsRemaining stays at 2.
TEST_F(SecretRoomsTest, OneSecretCrateAFloorThenTheHiddenChest) {
    levelState().chestsRemaining = 2;
    const RoomData& room = secretRoom(0, 2, 2);
    test::UseSeed(test::SeedFor({{0, 0, 0}, {0, 0, 0}, {0, 40, 0}}));
    PlaceSecretChest(SecretVariant::B, room);
    EXPECT_TRUE(levelState().secretCratePlaced);
    ASSERT_EQ(levelLists().enemies.Count(), 1);
    EXPECT_EQ(levelState().chestsRemaining, 2);

    const RoomData& other = secretRoom(10, 2, 2);
    // With r 0 again but the crate already placed, the code goes on to draw s. An s of 0 makes the
    // hidden chest, and that one does lower chestsRemaining, from 2 to 1.
    test::UseSeed(test::SeedFor({{0, 0, 0}, {0, 0, 0}, {0, 40, 0}, {0, 4, 0}}));
    DrawRecorder draws;
    PlaceSecretChest(SecretVariant::B, other);
    EXPECT_EQ(draws.ranges().size(), 4u);
    ASSERT_EQ(itemLists().chests.Count(), 1);
    EXPECT_TRUE(itemLists().chests.First()->hidden);
    EXPECT_EQ(levelState().chestsRemaining, 1);
}

// The last draw, k over (0, 9), sets the mimic's level by variant: 1 gives level 1 for A but level
// 2 for B, and for C 0 gives level 3 and 5 gives level 1. Variant B leaves secretRoomEnemy unset.
TEST_F(SecretRoomsTest, MimicFlagAndLevelByVariant) {
    struct Case {
        SecretVariant variant;
        int32_t k;
        int32_t level;
        bool flagged;
    };
    for (const Case c : {Case{SecretVariant::A, 1, 1, true}, Case{SecretVariant::B, 1, 2, false},
                         Case{SecretVariant::C, 0, 3, true}, Case{SecretVariant::C, 5, 1, true}}) {
        restart();
        runState().currentLevel = 1;
        levelState().chestsRemaining = 1;
        const RoomData& room = secretRoom(0, 2, 2);
        test::UseSeed(test::SeedFor({{0, 0, 0}, {0, 0, 0}, {0, 40, 7}, {0, 4, 1}, {0, 99, 3}, {0, 9, c.k}}));
        PlaceSecretChest(c.variant, room);
        const auto mimic = std::dynamic_pointer_cast<TrapChest>(levelLists().enemies.First());
        ASSERT_NE(mimic, nullptr);
        EXPECT_EQ(mimic->level, c.level);
        EXPECT_EQ(mimic->secretRoomEnemy, c.flagged);
        // The mimic takes the place of a chest, so it uses one up.
        EXPECT_EQ(levelState().chestsRemaining, 0);
    }
}

// The d that still gives a mimic depends on the floor: on floor 1 a 3 does and a 4 does not, while
// 9 is still low enough on floor 2 and 18 on floor 9. Floor 0 gives none even with d 0. A failed
// roll leaves an ordinary chest, so one of the two counts is 1 in each row.
TEST_F(SecretRoomsTest, MimicLimitsByFloor) {
    struct Case {
        int32_t floor, d;
        bool mimic;
    };
    for (const Case c : {Case{1, 3, true}, Case{1, 4, false}, Case{2, 9, true}, Case{3, 13, false},
                         Case{4, 15, true}, Case{9, 18, true}, Case{0, 0, false}}) {
        restart();
        runState().currentLevel = c.floor;
        levelState().chestsRemaining = 1;
        const RoomData& room = secretRoom(0, 2, 2);
        test::UseSeed(test::SeedFor({{0, 0, 0}, {0, 0, 0}, {0, 40, 7}, {0, 4, 1}, {0, 99, c.d}}));
        PlaceSecretChest(SecretVariant::B, room);
        EXPECT_EQ(levelLists().enemies.Count(), c.mimic ? 1 : 0) << c.floor << " d " << c.d;
        EXPECT_EQ(itemLists().chests.Count(), c.mimic ? 0 : 1) << c.floor << " d " << c.d;
    }
}

TEST_F(SecretRoomsTest, TrapRoomCornersAndCount) {
    for (const SecretVariant variant : {SecretVariant::A, SecretVariant::B}) {
        restart();
        runState().currentZone = 1;
        const RoomData& room = secretRoom(0, 4, 3);  // interior 3 x 2: two corners, four more traps
        // A first draw of 1 goes with the corner pair (3, 1) and (1, 2) that is checked below.
        test::UseSeed(test::SeedFor({{0, 1, 1}}));
        PlaceSecretTrapRoom(variant, room);
        const std::vector<Ref<Trap>> traps = levelLists().traps.ToArray();
        ASSERT_EQ(traps.size(), 6u);
        EXPECT_EQ(std::make_pair(traps[0]->x, traps[0]->y), std::make_pair(3, 1));
        EXPECT_EQ(std::make_pair(traps[1]->x, traps[1]->y), std::make_pair(1, 2));
        EXPECT_EQ(traps[0]->replaceable, variant != SecretVariant::B);
        // The corner traps are created first, so the others start at index 2.
        for (size_t i = 2; i < traps.size(); ++i) EXPECT_NE(traps[i]->kind, kTrapBounce);
    }
}

TEST_F(SecretRoomsTest, BatPackFillsTheRoom) {
    runState().currentZone = 3;
    runState().currentLevel = 1;
    const RoomData& room = secretRoom(0, 3, 3);  // 4 interior cells, 4 bat tries
    // The 90 leads to the enemy recipe, and the 10 and the 2 then lead to a pack of bats.
    test::UseSeed(test::SeedFor({{0, 100, 90}, {0, 100, 10}, {0, 4, 2}}));
    DrawRecorder draws;
    EXPECT_TRUE(FillSecretRooms());
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 100));
    EXPECT_EQ(draws.ranges()[1], std::make_pair(0, 100));
    EXPECT_EQ(draws.ranges()[2], std::make_pair(0, 4));
    EXPECT_EQ(levelLists().enemies.Count(), 4);
    for (const Ref<Enemy>& bat : levelLists().enemies.ToArray()) {
        EXPECT_NE(std::dynamic_pointer_cast<Bat>(bat), nullptr);
        EXPECT_TRUE(bat->secretRoomEnemy);
        EXPECT_EQ(bat->level, 1);
    }
    (void)room;
}

TEST_F(SecretRoomsTest, ZoneFourVaultGetsStoneWalls) {
    runState().currentZone = 4;
    runState().currentLevel = 1;
    secretRoom(0, 4, 4, 7);
    EXPECT_TRUE(FillSecretRooms());
    // The room was built with dirt walls, so stone at a corner and on two sides shows that the
    // filling code replaced them.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{4, 2}, std::pair{2, 4}})
        EXPECT_EQ(Level::GetTileTypeAt(x, y), kTileStoneWall) << x << "," << y;
    EXPECT_EQ(itemNamesAt(2, 2), std::vector<String>{u"misc_potion"});
}

// The first half has a single draw and then the potion. The vault, kind 7, does not count as a
// place for the key, which is why the call returns false although a room exists.
TEST_F(SecretRoomsTest, VaultPotionOrTreasure) {
    runState().currentZone = 2;
    runState().currentLevel = 2;  // variant A never makes a treasure on floor 2
    secretRoom(0, 4, 4, 7);
    DrawRecorder draws;
    // Floor 2 of zone 2 also wants the key: no ordinary room, so false.
    EXPECT_FALSE(FillSecretRooms());
    EXPECT_EQ(draws.ranges(), Ranges({{0, 100}}));
    EXPECT_EQ(itemNamesAt(2, 2), std::vector<String>{u"misc_potion"});

    restart();
    runState().currentZone = 3;
    runState().currentLevel = 3;
    secretRoom(0, 4, 4, 7);
    // The first draw may be anything. The 0 then leads to a treasure, and the 1 picks its group.
    test::UseSeed(test::SeedFor({{0, 100, -1}, {0, 5, 0}, {0, 5, 1}}));
    EXPECT_TRUE(FillSecretRooms());
    EXPECT_EQ(itemNamesAt(2, 2), std::vector<String>{u"misc_potion"});  // group 1: the potion
    // Nine items and nine guards, as many as the 3 x 3 interior has cells. The guards do not carry
    // the secretRoomEnemy mark that the bat pack has.
    EXPECT_EQ(itemLists().levelItems.Count(), 9);
    EXPECT_EQ(levelLists().enemies.Count(), 9);
    for (const Ref<Enemy>& guard : levelLists().enemies.ToArray()) EXPECT_FALSE(guard->secretRoomEnemy);
}

}  // namespace
}  // namespace ossar
