/*
 * Checks how a shop is furnished: its entrance, keeper, goods, prices and the mimic in its wall,
 * and also the secondary shop and the shopkeeper's ghost. A test sets the run values, builds the
 * room and then calls furnish, which picks a seed for the wanted draws, starts a recorder and runs
 * the placement code. The run values decide which draws are made, so each wanted list has to
 * follow the branch that they open. Results are read from the tiles, the entity list and the flags
 * in the run and level state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Medic.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/ShopkeeperGhost.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/SaleChest.h"
#include "levellib/items/SaleItem.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/population/PopulationFixture.h"
#include "levellib/population/Shops.h"

namespace ossar::test {
namespace {

using Kind = WantedDraw::Kind;
// A wanted draw with a number of its own, as opposed to the replay draw below, which shares its
// number with the next draw.
constexpr WantedDraw plain(int32_t lo, int32_t hi, int32_t value) { return {Kind::kPlain, lo, hi, value}; }
// The image draw of a plain door tile before the draw s: a replay draw, so s repeats its number
// and the two agree on which half of the range they fall in.
constexpr WantedDraw doorBefore(int32_t s) { return {Kind::kReplay, 0, 1, s >= 2 ? 1 : 0}; }

// A shop room with corner (0, 0): shop walls on columns 0 and 6 and rows 0 and 8, its door at
// (3, 8); the shopkeeper stands at (3, 3), the goods on row 5 at x = 2, 3, 4.
void shopRoom() {
    // Seven columns by nine rows. The cell at (3, 8) is built as shop wall like the rest of the
    // border, so a door found there later was made by the furnishing code.
    for (int32_t x = 0; x <= 6; ++x)
        for (int32_t y = 0; y <= 8; ++y) {
            const bool wall = x == 0 || y == 0 || x == 6 || y == 8;
            PutTile(x, y, wall ? kTileShopWall : kTileShopFloor);
        }
    levelState().shopDoorX = 3;
    levelState().shopDoorY = 8;
}

// Live entities of type T or of a class derived from it, in list order. Those marked deleted are
// left out, since they can still be in the list.
template <class T>
std::vector<Ref<T>> all() {
    std::vector<Ref<T>> out;
    for (const Ref<Entity>& e : levelLists().entities.ToArray())
        if (auto t = std::dynamic_pointer_cast<T>(e); t && !t->deleted) out.push_back(t);
    return out;
}

// What stands on the goods row: 'I' a sale item, 'C' a sale chest, '.' nothing.
std::string goodsRow() {
    // Chests are looked up after items, so a cell that held both would show as 'C'.
    std::string row;
    for (int32_t x = 2; x <= 4; ++x) {
        char c = '.';
        for (const Ref<SaleItem>& i : all<SaleItem>())
            if (i->x == x && i->y == 5) c = 'I';
        for (const Ref<SaleChest>& i : all<SaleChest>())
            if (i->x == x && i->y == 5) c = 'C';
        row += c;
    }
    return row;
}

class ShopsTest : public PopulationTest {
protected:
    // Furnishes the shop from a seed whose first draws give the wanted values.
    DrawRecorder& furnish(std::initializer_list<WantedDraw> wanted, const Rect* doors = nullptr) {
        // The seed is in place before the recorder starts, and both before the shop code runs, so
        // the first recorded draw is the first wanted one. A second call in the same test replaces
        // both objects, which makes the reference returned earlier refer to the new recorder.
        state_.emplace(SeedGiving(wanted), -1);
        draws_.emplace();
        PlaceShopItemsAt(0, 0, doors);
        return *draws_;
    }
    void TearDown() override {
        // Released in the reverse of the order furnish creates them, and before the base class
        // takes the level down.
        draws_.reset();
        state_.reset();
        PopulationTest::TearDown();
    }

    std::optional<RandomStateGuard> state_;
    std::optional<DrawRecorder> draws_;
};

// On the first depth outside the all-zones run the first draw is the locked-shop draw; with run
// flag 0x8000 the ordinary shop still draws s and the colour and sets its door.
TEST_F(ShopsTest, FirstDepthWithoutGoodsDrawsLockThenSlotAndColour) {
    SetRun({1, 1, 1, false, 0x8000});
    shopRoom();
    // The lock draw is 1, so the shop is an ordinary one. An s of 2 lies in the upper half of
    // 0..3, so the door's image draw before it has to be 1. The closing (1, 3) is the colour.
    const Ranges r = furnish({plain(0, 3, 1), doorBefore(2), plain(0, 3, 2)}).ranges();
    EXPECT_EQ(r, (Ranges{{0, 3}, {0, 1}, {0, 3}, {1, 3}}));
    EXPECT_EQ(Level::GetTileTypeAt(3, 8), kTileDoor);
    EXPECT_EQ(Level::GetTileAt(3, 8)->hitTrigger, 3);
    EXPECT_TRUE(all<Shopkeeper>().empty());
    EXPECT_EQ(goodsRow(), "...");
    EXPECT_EQ(Level::GetTileAt(0, 0)->destroyTrigger, 3);
}

// Compared with the test above there is one more (1, 3): the chest slot, drawn between s and the
// colour.
TEST_F(ShopsTest, ChestSlotIsDrawnOnlyWhenSIsZero) {
    SetRun({1, 1, 1, false, 0x8000});
    shopRoom();
    EXPECT_EQ(furnish({plain(0, 3, 1), doorBefore(0), plain(0, 3, 0)}).ranges(),
              (Ranges{{0, 3}, {0, 1}, {0, 3}, {1, 3}, {1, 3}}));
}

// Slot 1, 2 or 3 puts the chest at x = 2, 3 or 4. An s of 1 means no chest and no slot draw. With
// run flag 0x10 the middle place stays empty even when the slot is 2, and with level code -57 the
// slot is still drawn but an ordinary good stands there.
TEST_F(ShopsTest, GoodsByChestSlotAndRunFlags) {
    struct Case {
        const char* name;
        RunValues run;
        // The arrays behind these lists live as long as the table, because the rows are
        // initialised in place. Rows copied into a container that outlives the table would be left
        // with dangling lists.
        std::initializer_list<WantedDraw> draws;  // k, the door's image, s, chest slot
        bool code57;
        std::string row;
    };
    const Case cases[] = {
        {"no chest", {1, 2, 1}, {plain(0, 3, 1), doorBefore(1), plain(0, 3, 1)}, false, "III"},
        {"chest left",
         {1, 2, 1},
         {plain(0, 3, 1), doorBefore(0), plain(0, 3, 0), plain(1, 3, 1)},
         false,
         "CII"},
        {"chest middle",
         {1, 2, 1},
         {plain(0, 3, 1), doorBefore(0), plain(0, 3, 0), plain(1, 3, 2)},
         false,
         "ICI"},
        {"chest right",
         {1, 2, 1},
         {plain(0, 3, 1), doorBefore(0), plain(0, 3, 0), plain(1, 3, 3)},
         false,
         "IIC"},
        {"0x10: no middle good",
         {1, 2, 1, false, 0x10},
         {plain(0, 3, 1), doorBefore(0), plain(0, 3, 0), plain(1, 3, 2)},
         false,
         "I.I"},
        {"level code -57: no chest",
         {1, 2, 1},
         {plain(0, 3, 1), doorBefore(0), plain(0, 3, 0), plain(1, 3, 3)},
         true,
         "III"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextRow();
        SetRun(c.run);
        // Set in each row, also when false, because NextRow keeps the run state.
        runState().levelCode57Mode = c.code57;
        shopRoom();
        furnish(c.draws);
        EXPECT_EQ(goodsRow(), c.row);
        ASSERT_EQ(all<Shopkeeper>().size(), 1u);
        EXPECT_EQ(std::make_pair(all<Shopkeeper>()[0]->x, all<Shopkeeper>()[0]->y), std::make_pair(3, 3));
        EXPECT_FALSE(levelState().lockedShopBombPending);
    }
}

// Each of three floors is tied to one npc entry in the settings: 1-1 to beastmaster, 1-3 to
// bossmaster and 2-2 to weaponmaster. The key replaces the left good until that entry is true. The
// second 1-3 key row shows that another floor's npc does not matter.
TEST_F(ShopsTest, GoldenKeyOnThreeFloorsUntilTheNpcIsMet) {
    UseItems(u"<misc_golden_key/><misc_golden_key2/><misc_golden_key3/>");
    struct Case {
        RunValues run;
        const char16_t* settings;
        const char16_t* key;  // null: no key
    };
    const Case cases[] = {
        {{1, 1, 1}, u"", u"misc_golden_key"},
        {{1, 1, 1}, u"<npc beastmaster=\"true\"/>", nullptr},
        {{1, 3, 3}, u"<npc beastmaster=\"true\"/>", u"misc_golden_key2"},
        {{1, 3, 3}, u"<npc bossmaster=\"true\"/>", nullptr},
        {{2, 2, 6}, u"", u"misc_golden_key3"},
        {{2, 2, 6}, u"<npc weaponmaster=\"true\"/>", nullptr},
        {{1, 2, 2}, u"", nullptr},
        {{1, 1, 1, true}, u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.run.zone << " floor " << c.run.level);
        NextRow();
        SetRun(c.run);
        // The settings outlive NextRow, so each row loads its own; the empty text gives a root
        // without children.
        UseSettings(c.settings);
        shopRoom();
        // not monstrous, ordinary, no chest (the all-zones run draws its door roll first)
        if (c.run.allZones) {
            // From depth 2 on, and in the all-zones run already at depth 1, a draw over (0, 160)
            // comes first, and only a 0 makes the shop monstrous. The 3 over (0, 8) is the door
            // roll, where 0 would mean a metal door.
            furnish({plain(0, 160, 5), plain(0, 3, 1), plain(0, 8, 3), doorBefore(1), plain(0, 3, 1)});
        } else if (c.run.depth > 1) {
            furnish({plain(0, 160, 5), plain(0, 3, 1), doorBefore(1), plain(0, 3, 1)});
        } else {
            furnish({plain(0, 3, 1), doorBefore(1), plain(0, 3, 1)});
        }
        const Ref<Item> left = Item::GetItemAt(2, 5, nullptr);
        ASSERT_TRUE(left);
        if (c.key) {
            EXPECT_EQ(left->name, c.key);
        } else {
            // Some good must still stand there. The search text is a part of all three key names,
            // so it rules out each of them.
            EXPECT_EQ(left->name.find(u"golden_key"), String::npos);
        }
    }
    NextRow();
    SetRun({1, 1, 1});
    // The run values are those of the first row and the settings are still the empty ones of the
    // last row, so dancePadMode alone accounts for the missing key.
    runState().dancePadMode = true;
    shopRoom();
    furnish({plain(0, 3, 1), doorBefore(1), plain(0, 3, 1)});
    EXPECT_EQ(Item::GetItemAt(2, 5, nullptr)->name.find(u"golden_key"), String::npos);
}

// The draws are the same as for a shop with a chest in the middle, slot included, but nothing is
// put down. The door is made all the same.
TEST_F(ShopsTest, DeadShopkeeperLeavesNoKeeperAndNoGoods) {
    SetRun({1, 2, 2});
    runState().shopkeeperDead = true;
    shopRoom();
    furnish({plain(0, 160, 1), plain(0, 3, 1), doorBefore(0), plain(0, 3, 0), plain(1, 3, 2)});
    EXPECT_TRUE(all<Shopkeeper>().empty());
    EXPECT_EQ(goodsRow(), "...");
    EXPECT_EQ(Level::GetTileTypeAt(3, 8), kTileDoor);
}

// A lock draw of 0 on floor 2 gives the locked shop. One cell of the door rectangle becomes a
// cracked wall, and the flag for the bomb is set, which the secret room code acts on.
TEST_F(ShopsTest, LockedShopWallsUpItsEntranceAndSellsAtHalfPrice) {
    SetRun({1, 2, 2});
    shopRoom();
    const Rect doors(2, 8, 2, 0);  // cells (2, 8), (3, 8), (4, 8)
    DrawRecorder& draws = furnish({plain(0, 160, 1), plain(0, 3, 0)}, &doors);
    const Ranges r = draws.ranges();
    // Needed before the slice below, which would run past the end of a shorter list.
    ASSERT_GE(r.size(), 4u);
    // The (2, 4) and (8, 8) draws pick the x and y of the cracked cell: a rectangle of width 2 and
    // height 0 includes both ends, so it covers three cells in one row.
    EXPECT_EQ(Ranges(r.begin(), r.begin() + 4), (Ranges{{0, 160}, {0, 3}, {2, 4}, {8, 8}}));
    // The seed does not fix which cell is picked, so the cracked walls are counted instead.
    int32_t cracked = 0;
    for (int32_t x = 2; x <= 4; ++x) cracked += Level::GetTileTypeAt(x, 8) == kTileCrackedShopWall ? 1 : 0;
    EXPECT_EQ(cracked, 1);
    EXPECT_TRUE(levelState().lockedShopBombPending);
    EXPECT_TRUE(runState().altShopPlaced);
    // With no shop pool the first good is the hoard of gold, which a locked shop takes away.
    EXPECT_EQ(goodsRow(), ".II");
    for (const Ref<SaleItem>& good : all<SaleItem>()) EXPECT_EQ(good->price.priceFactor, 0.5f);
    EXPECT_EQ(Level::GetTileAt(2, 8)->destroyTrigger, 3);
}

// The lock draw is 0 in each row, so only the run values decide. The floor 1 row is in zone 2 at
// depth 5, which shows that the floor within the zone counts and not the depth.
TEST_F(ShopsTest, LockedShopOnlyFromFloorTwoAndOncePerRun) {
    struct Case {
        const char* name;
        RunValues run;
        bool seen;
        bool locked;
    };
    const Case cases[] = {
        {"floor 2", {1, 2, 2, false, 0x8000}, false, true},
        {"floor 1", {2, 1, 5, false, 0x8000}, false, false},
        {"already seen", {1, 2, 2, false, 0x8000}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextRow();
        SetRun(c.run);
        // altShopPlaced is part of the run state, and the first row sets it. Without this line it
        // would carry over and the floor 1 row would prove nothing.
        runState().altShopPlaced = c.seen;
        levelState().lockedShopBombPending = false;
        shopRoom();
        furnish({plain(0, 160, 1), plain(0, 3, 0)});
        EXPECT_EQ(levelState().lockedShopBombPending, c.locked);
        // Without a door rectangle the stored shop door cell is the one that changes.
        EXPECT_EQ(Level::GetTileTypeAt(3, 8), c.locked ? kTileCrackedShopWall : kTileDoor);
        // Reads as: if the shop was locked, then altShopPlaced is set.
        EXPECT_TRUE(runState().altShopPlaced || !c.locked);
    }
}

// The empty shop still counts as the one locked shop of the run.
TEST_F(ShopsTest, DeadShopkeeperEmptiesTheLockedShop) {
    SetRun({1, 2, 2});
    runState().shopkeeperDead = true;
    shopRoom();
    furnish({plain(0, 160, 1), plain(0, 3, 0)});
    EXPECT_EQ(goodsRow(), "...");
    EXPECT_TRUE(runState().altShopPlaced);
}

// A door roll of 0 puts one metal door on a drawn cell of the rectangle and leaves the other two
// cells without a door. A roll of 1 makes plain doors on all three cells.
TEST_F(ShopsTest, AllZonesRunMayMakeOneMetalDoor) {
    SetRun({1, 1, 1, true, 0x8000});
    shopRoom();
    const Rect doors(2, 8, 2, 0);
    const Ranges r = furnish({plain(0, 160, 1), plain(0, 3, 1), plain(0, 8, 0)}, &doors).ranges();
    EXPECT_EQ(Ranges(r.begin(), r.begin() + 5), (Ranges{{0, 160}, {0, 3}, {0, 8}, {2, 4}, {8, 8}}));
    int32_t metal = 0, plainDoors = 0;
    for (int32_t x = 2; x <= 4; ++x) {
        metal += Level::GetTileTypeAt(x, 8) == kTileMetalDoor ? 1 : 0;
        plainDoors += Level::GetTileTypeAt(x, 8) == kTileDoor ? 1 : 0;
    }
    EXPECT_EQ(std::make_pair(metal, plainDoors), std::make_pair(1, 0));

    NextRow();
    SetRun({1, 1, 1, true, 0x8000});
    shopRoom();
    furnish({plain(0, 160, 1), plain(0, 3, 1), plain(0, 8, 1)}, &doors);
    for (int32_t x = 2; x <= 4; ++x) EXPECT_EQ(Level::GetTileTypeAt(x, 8), kTileDoor);
}

// The first draw of 0 makes the shop monstrous, with a keeper of level 5. The dark image and the
// trigger reach even the lone wall at (20, 20), so the walls of the whole floor are treated and
// not just those of the room.
TEST_F(ShopsTest, MonstrousShopDarkensEveryShopWallAndHasNoMimic) {
    SetRun({1, 3, 3});
    shopRoom();
    PutTile(20, 20, kTileShopWall);  // a shop wall elsewhere on the floor
    DrawRecorder& draws = furnish({plain(0, 160, 0), plain(0, 3, 1), doorBefore(1), plain(0, 3, 1)});
    ASSERT_EQ(all<Shopkeeper>().size(), 1u);
    EXPECT_EQ(all<Shopkeeper>()[0]->level, 5);
    EXPECT_EQ(Level::GetTileAt(20, 20)->image->imageName, u"level/wall_shop_crypt_dark.png");
    EXPECT_EQ(Level::GetTileAt(20, 20)->destroyTrigger, 3);
    // The range (1, 5) is the mimic roll. Depth 3 would allow it, so its absence is due to the
    // monstrous shop.
    EXPECT_TRUE(Only(draws, {{1, 5}}).empty());
    EXPECT_TRUE(all<FakeWall>().empty());
}

// The roll over 1..5 gives a mimic for 2 and none for 3. It comes after the colour, the (1, 3)
// draw, which is why that one has to be listed as well.
TEST_F(ShopsTest, WallMimicFromDepthThreeOnTwoChancesInFive) {
    for (auto [roll, mimic] : std::vector<std::pair<int32_t, bool>>{{2, true}, {3, false}}) {
        SCOPED_TRACE(roll);
        NextRow();
        SetRun({1, 3, 3, false, 0x8000});
        shopRoom();
        furnish({plain(0, 160, 1), plain(0, 3, 1), doorBefore(1), plain(0, 3, 1), plain(1, 3, 1),
                 plain(1, 5, roll)});
        const auto walls = all<FakeWall>();
        ASSERT_EQ(walls.size(), mimic ? 1u : 0u);
        if (!mimic) continue;
        const Ref<FakeWall> wall = walls[0];
        // The mimic stands in for the wall, so the tile below it has been turned into floor.
        EXPECT_EQ(Level::GetTileTypeAt(wall->x, wall->y), kTileFloor);
        // A distance of 1 from the door at (3, 8) would be (2, 8) or (4, 8), the wall cells on
        // either side of it.
        EXPECT_FALSE(std::abs(wall->x - 3) + std::abs(wall->y - 8) == 1) << "beside the door";
    }
}

// This floor has no shop walls, so there is no candidate for the mimic. The roll of 1 succeeds,
// and the index is then drawn over 0 to count - 1, which is (0, -1) here. Dropping that draw for
// an empty list would shift the random numbers of later steps.
TEST_F(ShopsTest, WallMimicStillDrawsWithoutAShopWall) {
    SetRun({1, 3, 3, false, 0x8000});
    DrawFloor({"#######", "#.....#", "#######"});
    levelState().shopDoorX = 3;
    levelState().shopDoorY = 2;
    DrawRecorder& draws = furnish(
        {plain(0, 160, 1), plain(0, 3, 1), doorBefore(1), plain(0, 3, 1), plain(1, 3, 1), plain(1, 5, 1)});
    EXPECT_EQ(draws.ranges().back(), std::make_pair(0, -1));
    EXPECT_TRUE(all<FakeWall>().empty());
}

// The same first four draws as in the mimic test, but at depth 2 the roll over (1, 5) is not made
// at all.
TEST_F(ShopsTest, NoMimicDrawBelowDepthThree) {
    SetRun({1, 2, 2, false, 0x8000});
    shopRoom();
    EXPECT_TRUE(
        Only(furnish({plain(0, 160, 1), plain(0, 3, 1), doorBefore(1), plain(0, 3, 1)}), {{1, 5}}).empty());
}

// No seed is chosen. On floor 1 the shop cannot be locked, and outside the all-zones run there is
// no metal door, so a plain door appears however the draws fall.
TEST_F(ShopsTest, InstalledAsTheMapBuildersShopHook) {
    SetRun({1, 1, 1, false, 0x8000});
    shopRoom();
    placementHooks().placeShopItemsAt(0, 0, nullptr);
    EXPECT_EQ(Level::GetTileTypeAt(3, 8), kTileDoor);
}

TEST_F(ShopsTest, SecondarySpecialShopSellsForATenthOrNothing) {
    UseItems(u"<misc_potion coinCost=\"95\"/>");
    // The node is looked up in the loaded game data, so this follows UseItems. NextRow does not
    // clear the pools, and one entry serves both rows.
    itemPools().PerLevel(kShopPool, 0, 3).push_back(Item::GetItemNode(u"misc_potion"));
    for (auto [free, cost] : std::vector<std::pair<bool, float>>{{false, 9.0f}, {true, 0.0f}}) {
        SCOPED_TRACE(free);
        NextRow();
        // NextRow keeps the run state, so the counts of the first row would otherwise reach the
        // second.
        runState().itemRunCounts.clear();
        levelState().roomArea = Rect(-1000, -1000, 2000, 2000);  // as the special rooms leave it
        PlaceSecondarySpecialShop(free, false);
        ASSERT_EQ(all<Medic>().size(), 1u);
        EXPECT_EQ(std::make_pair(all<Medic>()[0]->x, all<Medic>()[0]->y), std::make_pair(-197, -205));
        const auto goods = all<SaleItem>();
        ASSERT_EQ(goods.size(), 1u);
        EXPECT_EQ(goods[0]->name, u"misc_potion");
        EXPECT_EQ(std::make_pair(goods[0]->x, goods[0]->y), std::make_pair(-197, -203));
        // A tenth of 95 is 9.5, and the expected price is the whole number 9. The free shop asks
        // 0.
        EXPECT_EQ(goods[0]->price.priceOverride, cost);
        EXPECT_EQ(goods[0]->shopkeeper.lock(), all<Medic>()[0]);
        EXPECT_NE(Level::GetTileAt(-197, -207)->torchLevel, 0);
    }
}

// The ghost needs both values to match the run: ghostDepth the depth, 3, and ghostFloor the level,
// 2. The last two rows each miss one of them, and in the last ghostDepth equals the zone, so a
// comparison with the zone would be noticed.
TEST_F(ShopsTest, GhostOnlyOnTheGhostFloor) {
    struct Case {
        int32_t ghostDepth, ghostFloor;
        bool ghost;
    };
    const Case cases[] = {{3, 2, true}, {-1, -1, false}, {3, 1, false}, {2, 2, false}};
    for (const Case& c : cases) {
        NextRow();
        SetRun({2, 2, 3});
        runState().ghostDepth = c.ghostDepth;
        runState().ghostFloor = c.ghostFloor;
        PlaceShopkeeperGhostAt(4, 5);
        const auto ghosts = all<ShopkeeperGhost>();
        ASSERT_EQ(ghosts.size(), c.ghost ? 1u : 0u);
        if (c.ghost) {
            EXPECT_EQ(std::make_pair(ghosts[0]->x, ghosts[0]->y), std::make_pair(4, 5));
        }
    }
}

}  // namespace
}  // namespace ossar::test
