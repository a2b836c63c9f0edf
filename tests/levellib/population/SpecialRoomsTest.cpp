/*
 * These tests build special rooms and inspect the tiles, goods, characters and travel rune that
 * result. AddSpecialRoom builds one room directly, while ProcessSpecialRooms picks it from the
 * points held in levelState(). AddCrackedWallForSpecialRoom stores the chosen wall in
 * specialRoomReturn, and the rune of a room built afterwards leads there, so the wall has to come
 * before the room. Rooms are built at fixed cells near (-200, -197), which is why the expected
 * positions are plain numbers.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/game/RunState.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/SaleItem.h"
#include "levellib/map/Level.h"
#include "levellib/population/PopulationFixture.h"
#include "levellib/population/PopulationHelpers.h"
#include "levellib/population/Shrine.h"
#include "levellib/population/SpecialRooms.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/tiles/Tile.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::Ranges;

// Turns a Point into a pair, which the test macros can compare and print without further help.
std::pair<int32_t, int32_t> cell(const Point& p) { return {p.x, p.y}; }

class SpecialRoomsTest : public test::PopulationTest {
protected:
    // Renews the fixture inside a test so that a loop case does not find the rune or goods of the
    // case before. Values a case needs are set after this call.
    void restart() {
        TearDown();
        SetUp();
    }
    // The point is no map position: its x holds the level and its y the depth on which the room
    // belongs.
    static void putKindOnFloor(int32_t kind, int32_t level, int32_t depth) {
        levelState().specialRoomPoints[static_cast<size_t>(SpecialRoomPointIndex(kind))] =
            Point(level, depth);
    }
    // Returns the first travel rune among the traps, or null when there is none, so callers assert
    // before using it. The static cast relies on the kind check in front of it.
    static Ref<TravelRune> rune() {
        for (const Ref<Trap>& trap : levelLists().traps.ToArray())
            if (trap->kind == kTrapTravelRune) return std::static_pointer_cast<TravelRune>(trap);
        return nullptr;
    }
    // Lists the goods as x and name in the order of the sale list. The y is dropped, and
    // comparisons with a fixed vector depend on that order.
    static std::vector<std::pair<int32_t, String>> goods() {
        std::vector<std::pair<int32_t, String>> out;
        for (const Ref<SaleItem>& item : itemLists().saleItems.ToArray())
            out.emplace_back(item->x, item->name);
        return out;
    }
};

TEST_F(SpecialRoomsTest, OnlyTheLowerKindOfAFloorIsBuilt) {
    runState().currentDepth = 2;
    runState().currentLevel = 3;
    putKindOnFloor(kSpecialConjurer, 3, 2);
    putKindOnFloor(kSpecialPawnbroker, 3, 2);
    // Would match the current floor only if level and depth were compared crosswise.
    putKindOnFloor(kSpecialTransmogrifier, 2, 3);  // level and depth the other way round
    ProcessSpecialRooms();
    EXPECT_TRUE(static_cast<bool>(enemyReferences().conjurer));
    EXPECT_FALSE(enemyReferences().pawnbroker);
    EXPECT_FALSE(enemyReferences().transmogrifier);
    ASSERT_NE(rune(), nullptr);
    // The rune carries the kind of the room it was built for, so it confirms that the conjurer's
    // room won.
    EXPECT_EQ(rune()->runeType, kSpecialConjurer);
}

TEST_F(SpecialRoomsTest, RuneEntryAndWidenedBounds) {
    struct Case {
        int32_t kind;
        Point entry, rune;
    };
    // For kinds 1 and 2 the entry lies one row above the rune, for example y -193 against -192.
    // For kinds 3 to 8 both are the same cell.
    const Case cases[] = {
        {1, Point(-197, -193), Point(-197, -192)}, {2, Point(-197, -195), Point(-197, -194)},
        {3, Point(-197, -194), Point(-197, -194)}, {4, Point(-197, -194), Point(-197, -194)},
        {5, Point(-196, -193), Point(-196, -193)}, {6, Point(-197, -193), Point(-197, -193)},
        {7, Point(-197, -193), Point(-197, -193)}, {8, Point(-197, -193), Point(-197, -193)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        restart();
        // Has to be set before the room is built, because the rune takes its destination from it.
        runState().specialRoomReturn = Point(7, 9);
        AddSpecialRoom(c.kind, false);
        EXPECT_EQ(cell(runState().specialRoomEntry), cell(c.entry));
        const Ref<TravelRune> r = rune();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::make_pair(r->x, r->y), cell(c.rune));
        EXPECT_EQ(std::make_tuple(r->runeType, r->destinationX, r->destinationY),
                  std::make_tuple(c.kind, 7, 9));
        // The area runs from -1000 to 1000 on both axes and so takes in the room cells around
        // -200.
        const Rect& bounds = levelState().roomArea;
        EXPECT_EQ(std::make_tuple(bounds.x, bounds.y, bounds.w, bounds.h),
                  std::make_tuple(-1000, -1000, 2000, 2000));
        // The last torch, on the left wall (a medic's shop above may rebuild the top wall).
        const Tile* corner = Level::GetTileAt(-200, c.kind == kSpecialFoodShop ? -193 : -194);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->torchLevel, 3);
        EXPECT_TRUE(Level::IsFloorAt(c.rune.x, c.rune.y));
    }
}

TEST_F(SpecialRoomsTest, ItemSlotsEndWithTheFeetTrigger) {
    struct Case {
        int32_t kind, head, feet, ring, shovel;
    };
    // The triggers follow one pattern from the head slot: feet is head + 2, ring head + 5 and
    // shovel head + 6. For kind 1, 11 leads to 13, 16 and 17.
    for (const Case c : {Case{1, 11, 13, 16, 17}, Case{6, 38, 40, 43, 44}, Case{8, 45, 47, 50, 51}}) {
        restart();
        AddSpecialRoom(c.kind, false);
        EXPECT_EQ(Level::GetTileAt(-198, -197)->stepTrigger, c.head) << c.kind;
        EXPECT_EQ(Level::GetTileAt(-198, -196)->stepTrigger, c.feet) << c.kind;
        EXPECT_EQ(Level::GetTileAt(-196, -197)->stepTrigger, c.ring) << c.kind;
        EXPECT_EQ(Level::GetTileAt(-196, -196)->stepTrigger, c.shovel) << c.kind;
    }
}

TEST_F(SpecialRoomsTest, ArenaPrizesAreChoiceItems) {
    UseItems(u"<ring_gold slot=\"ring\" bouncer=\"False\"/>");
    AddSpecialRoom(kSpecialArena, false);
    const std::vector<Ref<Item>> items = itemLists().levelItems.ToArray();
    // One item in the catalogue still yields three prizes, so the same item may be placed
    // repeatedly. The size is asserted because the loop indexes the list.
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The prizes fill x -198, -197 and -196 in list order and share one step trigger.
        EXPECT_EQ(std::make_pair(items[i]->x, items[i]->y),
                  std::make_pair(-198 + static_cast<int32_t>(i), -197));
        EXPECT_TRUE(items[i]->choiceItem);
        EXPECT_EQ(Level::GetTileAt(items[i]->x, items[i]->y)->stepTrigger, 18);
    }
}

TEST_F(SpecialRoomsTest, GlassShopGoods) {
    UseItems(
        u"<armor_glass slot=\"body\"/><shovel_glass slot=\"shovel\"/><torch_glass slot=\"torch\"/>"
        u"<feet_glass_slippers slot=\"feet\"/>");
    AddSpecialRoom(kSpecialGlassShop, false);
    // The drawn glass weapon falls back to a name that is no real item and leaves its place empty.
    EXPECT_EQ(goods(),
              (std::vector<std::pair<int32_t, String>>{{-198, u"armor_glass"}, {-197, u"shovel_glass"}}));
    for (const Ref<SaleItem>& item : itemLists().saleItems.ToArray()) {
        EXPECT_EQ(item->price.priceFactor, 0.5f);
        // The link to the shopkeeper is weak, so locking it also shows that the keeper is still
        // alive.
        EXPECT_NE(item->shopkeeper.lock(), nullptr);
    }

    restart();
    UseItems(u"<armor_glass slot=\"body\"/><shovel_glass slot=\"shovel\"/><torch_glass slot=\"torch\"/>");
    // A count of 1 marks the armor as seen in this run. The shovel and the torch therefore move
    // ahead of it and take the two filled places.
    runState().itemRunCounts[u"armor_glass"] = 1;
    AddSpecialRoom(kSpecialGlassShop, false);
    // Unseen first, then seen.
    EXPECT_EQ(goods(),
              (std::vector<std::pair<int32_t, String>>{{-198, u"shovel_glass"}, {-197, u"torch_glass"}}));

    // With the run flags 0xD6 only two places, two cells apart.
    restart();
    UseItems(u"<armor_glass slot=\"body\"/><shovel_glass slot=\"shovel\"/>");
    // 0x10 is one of the bits in 0xD6, and that single bit is enough to switch the layout.
    runState().runFlags = 0x10;
    AddSpecialRoom(kSpecialGlassShop, false);
    const auto placed = goods();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(std::make_pair(placed[0].first, placed[1].first), std::make_pair(-198, -196));
}

TEST_F(SpecialRoomsTest, HeartThresholds) {
    // Each pair of numbers holds both ends of a band: 0..20, 21..25, 26..50 and 51..100. The upper
    // ends are inclusive, so 20 and 21 already give different containers.
    for (const auto& [r, name] :
         {std::pair{0, u"misc_heart_container"}, std::pair{20, u"misc_heart_container"},
          std::pair{21, u"misc_heart_container2"}, std::pair{25, u"misc_heart_container2"},
          std::pair{26, u"misc_heart_container_empty2"}, std::pair{50, u"misc_heart_container_empty2"},
          std::pair{51, u"misc_heart_container_empty"}, std::pair{100, u"misc_heart_container_empty"}})
        EXPECT_EQ(String(HeartContainerFor(r)), String(name)) << r;
}

TEST_F(SpecialRoomsTest, FoodShopSellsFoodAndAHeart) {
    UseItems(u"<food_1 bouncer=\"False\"/><misc_heart_container_empty bouncer=\"False\"/>");
    AddSpecialRoom(kSpecialFoodShop, false);
    const auto placed = goods();
    ASSERT_EQ(placed.size(), 2u);
    // The two goods keep one free cell between them, at x -197 and -195.
    EXPECT_EQ(placed[0].first, -197);
    EXPECT_EQ(placed[1].first, -195);
}

TEST_F(SpecialRoomsTest, ShrinerRoomHoldsThreeDistinctShrinesForSale) {
    // The kinds are drawn at random, so several seeds are tried to give duplicates and refused
    // kinds a chance to show up.
    for (int32_t s = 1; s <= 20; ++s) {
        restart();
        test::UseSeed(s);
        AddSpecialRoom(kSpecialShriner, false);
        const auto shriner = std::dynamic_pointer_cast<Shriner>(enemyReferences().shriner.get());
        ASSERT_NE(shriner, nullptr);
        const std::array<Ref<Shrine>, 3> shrines{shriner->shrineA.get(), shriner->shrineB.get(),
                                                 shriner->shrineC.get()};
        std::set<int32_t> kinds;
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_NE(shrines[i], nullptr);
            EXPECT_EQ(std::make_pair(shrines[i]->x, shrines[i]->y),
                      std::make_pair(-198 + static_cast<int32_t>(i), -195));
            EXPECT_TRUE(shrines[i]->forSale);
            // Shrines for sale get no generator of their own, unlike the shrine that
            // PlaceZoneShrine sets on its floor.
            EXPECT_EQ(shrines[i]->rng, nullptr);
            for (int32_t refused : {kShrineSacrifice, kShrineChance, kShrinePain})
                EXPECT_NE(shrines[i]->kind, refused);
            kinds.insert(shrines[i]->kind);
        }
        // A set drops duplicates, so a size of 3 proves that the kinds differ.
        EXPECT_EQ(kinds.size(), 3u);
        // Offering a shrine does not use up its kind for the run.
        EXPECT_TRUE(runState().shrinesSeen.empty());
    }
}

TEST_F(SpecialRoomsTest, CrackedWallBesideTheFloor) {
    struct Case {
        int32_t kind;
        int32_t trigger;
    };
    for (const Case c : {Case{1, 10}, Case{2, 19}, Case{5, 23}, Case{8, 37}}) {
        restart();
        // Twenty dirt walls; only the four around the one floor cell qualify.
        test::DrawFloor({"#######", "#.#####", "#######"});
        // Created after the floor is drawn, so only the search for a wall is recorded.
        DrawRecorder draws;
        AddCrackedWallForSpecialRoom(c.kind);
        const Point p = runState().specialRoomReturn;
        const Tile* wall = Level::GetTileAt(p.x, p.y);
        ASSERT_NE(wall, nullptr);
        EXPECT_TRUE(wall->cracked);
        EXPECT_EQ(wall->destroyTrigger, c.trigger);
        // The floor cell is (1, 1). A distance sum of 1 allows (0, 1), (2, 1), (1, 0) and (1, 2)
        // but no diagonal.
        EXPECT_EQ(std::abs(p.x - 1) + std::abs(p.y - 1), 1);
        // One index draw per candidate until one beside the floor.
        const Ranges ranges = draws.ranges();
        // Counts the leading index draws. The range stays 0..19 after a rejected wall, so
        // candidates are not removed from the list. Later draws with other ranges are allowed.
        size_t i = 0;
        while (i < ranges.size() && ranges[i] == std::make_pair(0, 19)) ++i;
        EXPECT_GE(i, 1u);
    }
}

TEST_F(SpecialRoomsTest, FloorWithoutDirtWallsGetsNoEntrance) {
    test::DrawFloor({"SSSS", "S..S", "BBBB"});
    runState().specialRoomReturn = Point(4, 5);
    DrawRecorder draws;
    AddCrackedWallForSpecialRoom(kSpecialShriner);
    // With no candidate the search ends before its first draw and leaves the return point as it
    // was.
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(cell(runState().specialRoomReturn), std::make_pair(4, 5));
    AddSpecialRoom(kSpecialShriner, true);  // the room is still built, its rune leads to the old point
    ASSERT_NE(rune(), nullptr);
    EXPECT_EQ(std::make_pair(rune()->destinationX, rune()->destinationY), std::make_pair(4, 5));
}

}  // namespace
}  // namespace ossar
