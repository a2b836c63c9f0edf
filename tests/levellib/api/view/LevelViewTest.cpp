/*
 * Checks how BuildLevelData turns the global level state into the flat records of the public view.
 * A test first fills tiles, lists or run state, then builds, then reads the result, since a build
 * reflects the state at the time of the call. The tests keep the returned record while they follow
 * the view's pointers, because the record holds the storage, as its mapGrid.cells shows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "levellib/api/LevelView.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/SaleItem.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/TrapList.h"

namespace ossar::test {
namespace {

class LevelViewTest : public LevelTest {
protected:
    // Appends to the global enemy list and returns the reference, so a test can still set more
    // fields as long as it does so before BuildLevelData.
    template <class T>
    static Ref<T> AddEnemy(int32_t x, int32_t y, int32_t level) {
        auto enemy = New<T>();
        enemy->x = x;
        enemy->y = y;
        enemy->level = level;
        levelLists().enemies.Add(enemy);
        return enemy;
    }
    static const TileCellView& CellAt(const TileGridView& grid, int32_t x, int32_t y) {
        // Cells are stored row by row from the grid's own origin. With origin (-20, -15) and width
        // 41, tile (20, 15) is at 40 + 30 * 41 = 1270, the last of 1271 cells. There is no range
        // check, so the tile must lie inside the grid.
        return grid.cells[(x - grid.x) + (y - grid.y) * grid.width];
    }
};

TEST_F(LevelViewTest, MapGridShrinksToTheTilesInsideTheWindow) {
    for (int32_t x = -20; x <= 20; ++x)
        for (int32_t y = -15; y <= 15; ++y) PutTile(x, y, kTileFloor);
    auto record = BuildLevelData();
    const TileGridView& grid = record->view.mapGrid;
    EXPECT_EQ(grid.x, -20);
    EXPECT_EQ(grid.y, -15);
    EXPECT_EQ(grid.width, 41);
    EXPECT_EQ(grid.height, 31);
    EXPECT_EQ(record->mapGrid.cells.size(), 1271u);
    EXPECT_EQ(CellAt(grid, 20, 15).type, kTileFloor);

    const TileGridView& special = record->view.specialRoomGrid;
    // The bitwise or is 0 only if all four numbers are 0, so one check covers them.
    EXPECT_EQ(special.x | special.y | special.width | special.height, 0);
    EXPECT_EQ(special.cells, nullptr);
}

// The tile at x 100 still belongs to the map grid and the one at 101 does not: columns 0 to 100
// give width 101. Width 1 for the special room grid shows that the two tiles left over do not both
// land there, as they are 301 columns apart.
TEST_F(LevelViewTest, WindowEdgesAreInsideAndHolesHaveNoTile) {
    PutTile(0, 0, kTileFloor);
    PutTile(100, 2, kTileFloor);
    PutTile(101, 0, kTileFloor);
    PutTile(-200, -200, kTileFloor);
    auto record = BuildLevelData();
    const TileGridView& grid = record->view.mapGrid;
    EXPECT_EQ(grid.width, 101);
    EXPECT_EQ(grid.height, 3);
    // The grid has 101 * 3 = 303 cells but only two tiles, so most of it is holes. A hole is told
    // by its type, the lowest int16 value, while its other fields are 0.
    const TileCellView& hole = CellAt(grid, 50, 1);
    EXPECT_EQ(hole.type, INT16_MIN);
    EXPECT_EQ(hole.tileset, 0);
    EXPECT_EQ(hole.flags, 0);
    EXPECT_EQ(record->view.specialRoomGrid.width, 1);
    EXPECT_EQ(record->view.specialRoomGrid.cells[0].type, kTileFloor);
}

TEST_F(LevelViewTest, FlagByteHoldsTorchCrackAndRestoreMark) {
    struct Case {
        int32_t torch;
        bool cracked;
        int32_t restoreMark;
        uint8_t flags;
    };
    // Bit 0 is set for a nonzero torch level, so 3 gives 0x01, and bit 1 for a crack. The mark is
    // shifted up by three: 5 becomes 0x28. In the last case 0x23 becomes 0x118, the byte keeps
    // 0x18, and the two low bits make it 0x1B.
    const Case cases[] = {{0, false, 0, 0x00},
                          {3, false, 0, 0x01},
                          {0, true, 0, 0x02},
                          {0, false, 5, 0x28},
                          {1, true, 0x23, 0x1B}};
    // The tiles form a single row starting at x 0, so cell i of the grid belongs to case i.
    int32_t x = 0;
    for (const Case& c : cases) {
        Tile* tile = PutTile(x++, 0, kTileFloor);
        tile->torchLevel = c.torch;
        tile->cracked = c.cracked;
        tile->sideFlags = c.restoreMark;
    }
    auto record = BuildLevelData();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(record->view.mapGrid.cells[i].flags, cases[i].flags) << "case " << i;
}

TEST_F(LevelViewTest, ContainersAreListedAsItemsAndTheRestAsEnemies) {
    auto orc = AddEnemy<Orc>(1, 2, 1);
    orc->typeId = 77;
    orc->facing = 3;
    orc->isLord = true;
    AddEnemy<Gargoyle>(3, 0, 5)->itemName = u"ring_might";
    AddEnemy<Gargoyle>(4, 0, 2);
    AddEnemy<TrapChest>(5, 0, 4);
    AddEnemy<TrapChest>(6, 0, 1)->contents.contents = u"bomb_3";
    AddEnemy<Skeleton>(7, 0, 1);
    AddEnemy<ArmoredSkeleton>(8, 0, 1);  // facing 1 from construction, no shield direction yet
    AddEnemy<ArmoredSkeleton>(9, 0, 1)->facing = 2;

    auto record = BuildLevelData();
    // Eight objects were added; the gargoyle and the trap chest that were given contents move to
    // the items. The other six keep the order in which they were added, so index 1 is the gargoyle
    // at x 4.
    ASSERT_EQ(record->view.numEnemies, 6);
    const EnemyView& first = record->view.enemies[0];
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(first.y, 2);
    EXPECT_EQ(first.typeId, 77);
    EXPECT_EQ(first.beatCountdown, 1);
    EXPECT_EQ(first.lord, 1);
    EXPECT_EQ(first.facing, 3);
    EXPECT_EQ(record->view.enemies[1].x, 4);  // the level-2 gargoyle
    EXPECT_EQ(record->view.enemies[2].x, 5);  // the level-4 trap chest
    // The plain skeleton reports 255 in place of a direction, while the armored ones report their
    // facing even without a shield direction.
    EXPECT_EQ(record->view.enemies[3].facing, 255);
    EXPECT_EQ(record->view.enemies[4].facing, 1);
    EXPECT_EQ(record->view.enemies[5].facing, 2);

    ASSERT_EQ(record->view.numItems, 2);
    EXPECT_EQ(record->view.items[0].kind, 8);
    EXPECT_STREQ(record->view.items[0].name, "ring_might");
    EXPECT_EQ(record->view.items[1].kind, 10);
    EXPECT_STREQ(record->view.items[1].name, "bomb_3");
}

TEST_F(LevelViewTest, CrateNameJoinsItsContentsWithoutBlanks) {
    struct Case {
        int32_t type;
        const char16_t* spell;
        const char16_t* food;
        const char* name;
        uint8_t kind;
    };
    // The kind is the crate type plus 5. A slot holding no_item is left out together with its
    // comma, so the first case reads food_1,food_2 with no gap between them.
    const Case cases[] = {{0, u"no_item", u"food_2", "food_1,food_2", 5},
                          {1, u"spell_fireball", u"no_item", "food_1,spell_fireball", 6},
                          {2, u"spell_fireball", u"food_2", "food_1,spell_fireball,food_2", 7}};
    for (const Case& c : cases) {
        auto crate = New<Crate>();
        crate->crateType = c.type;
        crate->contents = u"food_1";
        crate->contents2 = c.spell;
        crate->contents3 = c.food;
        levelLists().crates.Add(crate);
    }
    // This fourth crate, of type 3 and with no contents set here, gets no item record, which is
    // why three items are expected.
    auto urnLike = New<Crate>();
    urnLike->crateType = 3;
    levelLists().crates.Add(urnLike);

    auto record = BuildLevelData();
    ASSERT_EQ(record->view.numItems, 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_STREQ(record->view.items[i].name, cases[i].name);
        EXPECT_EQ(record->view.items[i].kind, cases[i].kind);
    }
}

TEST_F(LevelViewTest, SalePricesRoundUpAndSaturate) {
    struct Case {
        float cost;
        float diamonds;
        int32_t price;
        int32_t doubleDiamonds;
    };
    // Costs round up, so 12.2 gives 13. Diamond prices are doubled, which keeps halves exact in an
    // integer: 1.5 gives 3. The last case leaves the int32 range on both sides, 1e12 above and
    // -6e9 below, and must stop at the limits, because converting such a float directly is
    // undefined in C++.
    const Case cases[] = {{12.2f, 1.5f, 13, 3}, {0.0f, 0.0f, 0, 0}, {1e12f, -3e9f, INT32_MAX, INT32_MIN}};
    for (const Case& c : cases) {
        auto item = New<SaleItem>();
        item->name = u"ring_might";
        item->price.cost = c.cost;
        item->price.diamondPrice = c.diamonds;
        itemLists().levelItems.Add(item);
    }
    auto record = BuildLevelData();
    ASSERT_EQ(record->view.numItems, 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(record->view.items[i].price, cases[i].price) << "case " << i;
        EXPECT_EQ(record->view.items[i].doubleDiamondPrice, cases[i].doubleDiamonds) << "case " << i;
    }
}

TEST_F(LevelViewTest, CoinAmountOnlyForTheExactCoinName) {
    for (const char16_t* name : {u"resource_coin", u"resource_coin10"}) {
        auto item = New<Item>();
        item->name = name;
        item->data = 25;  // the pile's amount; quantity is the element's stack size
        item->quantity = 3;
        item->choiceItem = true;
        itemLists().levelItems.Add(item);
    }
    auto record = BuildLevelData();
    ASSERT_EQ(record->view.numItems, 2);
    EXPECT_EQ(record->view.items[0].amount, 25);
    // resource_coin10 merely starts with the coin name, so its data value of 25 must not show up
    // as an amount.
    EXPECT_EQ(record->view.items[1].amount, 0);
    EXPECT_EQ(record->view.items[1].flagA, 1);
}

TEST_F(LevelViewTest, ItemRecordPaddingIsZero) {
    auto item = New<Item>();
    item->name = u"bomb";
    itemLists().levelItems.Add(item);
    auto record = BuildLevelData();
    // The whole struct is compared as raw bytes, so padding counts as well as fields. Only the
    // name pointer is taken over from the result, as its address cannot be known beforehand.
    ItemView expected;
    std::memset(&expected, 0, sizeof expected);
    expected.name = record->view.items[0].name;
    EXPECT_EQ(std::memcmp(&expected, record->view.items, sizeof expected), 0);
}

TEST_F(LevelViewTest, TrapDetailAndRunStateCarryOver) {
    auto trap = New<BounceTrap>();
    trap->kind = 1;
    trap->direction = 5;
    levelLists().traps.Add(trap);

    RunState& run = runState();
    // The view has room for four bosses. The set is read in ascending order, so 5 is the one that
    // drops out.
    run.bossesFought = {1, 2, 3, 4, 5};
    // The boss number set below is reported only on level 4: level 3 gives 0 although the global
    // already holds 7, and the second build at the end gives 7.
    run.currentLevel = 3;
    gameStatics().bossNumber = 7;
    auto record = BuildLevelData();
    ASSERT_EQ(record->view.numTraps, 1);
    EXPECT_EQ(record->view.traps[0].detail, 5);
    EXPECT_EQ(record->view.bossNumber, 0);
    const uint8_t fought[4] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(record->view.bossesFought, fought, 4), 0);
    for (int16_t carried : record->view.carriedEnemies) EXPECT_EQ(carried, INT16_MIN);

    run.currentLevel = 4;
    EXPECT_EQ(BuildLevelData()->view.bossNumber, 7);
}

}  // namespace
}  // namespace ossar::test
