/*
 * Checks how crates, trap chests, chests and locked chests are placed, judging by the random draws
 * spent as much as by the objects left behind. A typical test lays out a floor picture with
 * matching rooms, fixes the random state where a certain roll matters, starts a recorder and calls
 * the step. It then reads the shared enemy, chest and item lists. Tables that place objects call
 * NextRow for each row, so that a row starts without the objects of the one before.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Crate.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/items/Chest.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomData.h"
#include "levellib/population/Chests.h"
#include "levellib/population/PopulationFixture.h"

namespace ossar::test {
namespace {

using Kind = WantedDraw::Kind;

std::vector<Ref<Enemy>> enemies() { return levelLists().enemies.ToArray(); }
std::vector<Ref<Chest>> chests() { return itemLists().chests.ToArray(); }

// Here w and h are the distance to the far wall, not a tile count: a room at x 5 with w 4 has
// walls at 5 and 9 and floor at 6 to 8. The floor picture is separate from the room list, so a
// test must keep the two in step.
void addRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind = 0, bool exit = false) {
    levelState().rooms.push_back(New<RoomData>(x, y, w, h, kind, exit));
}

// Three ordinary 4 x 3 rooms side by side, each with a 3 x 2 interior.
void threeRooms() {
    DrawFloor({"###############",  //
               "#...##...##...#",  //
               "#...##...##...#",  //
               "###############"});
    addRoom(0, 0, 4, 3);
    addRoom(5, 0, 4, 3);
    addRoom(10, 0, 4, 3);
}

class ChestsTest : public PopulationTest {};

// In the first row a single 0 to 1 draw picks the crate type. In the floor 2 rows and the
// all-zones row a 1 to 100 draw comes first: 3 still gives a trap chest, 4 gives a crate. The 0 to
// 1 draw after it picks trap chest level 4 or 5, or the crate type.
TEST_F(ChestsTest, CrateOrTrapChestByDepth) {
    struct Case {
        RunValues run;
        std::initializer_list<WantedDraw> draws;
        Ranges ranges;  // the step's own draws, before the object's
        bool trapChest;
        // Holds the expected level when trapChest is set, and the expected crate type otherwise.
        int32_t typeOrLevel;
    };
    const Case cases[] = {
        {{1, 1, 1}, {{Kind::kPlain, 0, 1, 1}}, {{0, 1}}, false, 1},
        {{1, 2, 2}, {{Kind::kPlain, 1, 100, 3}, {Kind::kPlain, 0, 1, 0}}, {{1, 100}, {0, 1}}, true, 4},
        {{1, 2, 2}, {{Kind::kPlain, 1, 100, 1}, {Kind::kPlain, 0, 1, 1}}, {{1, 100}, {0, 1}}, true, 5},
        {{1, 2, 2}, {{Kind::kPlain, 1, 100, 4}, {Kind::kPlain, 0, 1, 0}}, {{1, 100}, {0, 1}}, false, 0},
        {{1, 1, 1, true}, {{Kind::kPlain, 1, 100, 2}, {Kind::kPlain, 0, 1, 0}}, {{1, 100}, {0, 1}}, true, 4},
    };
    for (const Case& c : cases) {
        NextRow();
        SetRun(c.run);
        RandomStateGuard state(SeedGiving(c.draws), -1);
        DrawRecorder draws;
        PlaceCrateOrTrapChestAt(2, 3);
        const Ranges all = draws.ranges();
        // Making the object spends further draws, so only the front of the recorded list is
        // compared. This size check keeps the iterator range below inside the list.
        ASSERT_GE(all.size(), c.ranges.size());
        EXPECT_EQ(Ranges(all.begin(), all.begin() + static_cast<long>(c.ranges.size())), c.ranges);
        ASSERT_EQ(enemies().size(), 1u);
        const Ref<Enemy> made = enemies()[0];
        EXPECT_EQ(std::make_pair(made->x, made->y), std::make_pair(2, 3));
        if (c.trapChest) {
            ASSERT_TRUE(dynamic_cast<TrapChest*>(made.get()));
            EXPECT_EQ(made->level, c.typeOrLevel);
        } else {
            const auto* crate = dynamic_cast<Crate*>(made.get());
            ASSERT_TRUE(crate);
            EXPECT_EQ(crate->crateType, c.typeOrLevel);
        }
    }
}

// Room 0 is refused for its kind and room 1 for being the exit. That leaves the room at x 10,
// whose floor starts at x 11.
TEST_F(ChestsTest, CrateGoesToAnOrdinaryRoomOnly) {
    threeRooms();
    levelState().rooms[0]->kind = 3;
    levelState().rooms[1]->exitRoom = true;
    DrawRecorder draws;
    PlaceCrateOrBarrel();
    ASSERT_EQ(levelLists().crates.Count(), 1);
    EXPECT_GE(levelLists().crates.First()->x, 11);
}

// A refused room still costs its draw. The range stays 0 to 2 throughout, so refused rooms are not
// taken out of the pick, and the search ends by its limit of 99.
TEST_F(ChestsTest, NoOrdinaryRoomSpendsAll99Draws) {
    threeRooms();
    levelState().rooms[0]->kind = 5;
    levelState().rooms[1]->kind = 7;
    levelState().rooms[2]->exitRoom = true;
    DrawRecorder draws;
    PlaceCrateOrBarrel();
    EXPECT_EQ(draws.ranges(), Ranges(99, {0, 2}));
    EXPECT_TRUE(enemies().empty());
}

// A room whose free cells all lie beside a door: 40 attempts, then only spent room draws.
TEST_F(ChestsTest, CellsBesideADoorAreRefused) {
    // The only floor cell is (1, 1), directly below the door at (1, 0).
    DrawFloor({"#+###",  //
               "#.###",  //
               "#####"});
    addRoom(0, 0, 2, 2);
    DrawRecorder draws;
    PlaceCrateOrBarrel();
    EXPECT_TRUE(enemies().empty());
    // The first draw picks the only room, then each attempt draws an x and a y. With 40 attempts
    // that makes 1 + 80 draws. The 98 left of the 99 room draws follow without new cell attempts,
    // 179 in all.
    Ranges expected{{0, 0}};
    for (int32_t attempt = 0; attempt < kCellAttempts; ++attempt)
        expected.insert(expected.end(), {{0, 0}, {0, 0}});
    expected.insert(expected.end(), 98, {0, 0});
    EXPECT_EQ(draws.ranges(), expected);
}

// With no rooms there is no index to draw, so both steps must return before their first draw, even
// with two chests still due.
TEST_F(ChestsTest, EmptyRoomListMakesNoDraw) {
    levelState().chestsRemaining = 2;
    DrawRecorder draws;
    PlaceCrateOrBarrel();
    PlaceChests(true);
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_TRUE(chests().empty());
    EXPECT_TRUE(enemies().empty());
}

// The diamonds use up one chest of the count and a cell, but appear in neither the chest list nor
// the enemy list.
TEST_F(ChestsTest, OneChestOutsideTheAllZonesRunBecomesTheDiamonds) {
    threeRooms();
    levelState().chestsRemaining = 1;
    DrawRecorder draws;
    PlaceChests(false);
    EXPECT_TRUE(chests().empty());
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(levelState().chestsRemaining, 0);
    const Ranges r = draws.ranges();
    ASSERT_EQ(r.size(), 4u);  // mimic chance, room, x, y
    EXPECT_EQ(r[0], std::make_pair(0, 99));
    EXPECT_EQ(r[1], std::make_pair(0, 2));
    // The cell is drawn as an offset within the room's floor, which is 3 cells wide and 2 high:
    // hence 0 to 2 here and 0 to 1 for the next draw.
    EXPECT_EQ(r[2], std::make_pair(0, 2));
    EXPECT_EQ(r[3], std::make_pair(0, 1));
}

// The weapon chest takes the first of the two chests due and the diamonds take the second, so one
// chest is listed while the count reaches 0.
TEST_F(ChestsTest, WeaponChestThenDiamondsOnTheFirstFloor) {
    threeRooms();
    levelState().chestsRemaining = 2;
    DrawRecorder draws;
    PlaceChests(true);
    ASSERT_EQ(chests().size(), 1u);
    EXPECT_EQ(chests()[0]->contents.rfind(u"weapon_", 0), 0u);
    EXPECT_EQ(levelState().chestsRemaining, 0);
    const Ranges r = draws.ranges();
    EXPECT_EQ(Ranges(r.begin() + 4, r.begin() + 6), (Ranges{{0, 99}, {0, 99}}));  // a, b after the cell
}

// Passing true is not enough to get a weapon chest: the run state of each row bars it, and a chest
// that is placed stays unfilled, as no_item.
TEST_F(ChestsTest, NoWeaponChestWhenBarred) {
    struct Case {
        const char* name;
        RunValues run;
        bool holdsBroadsword;
    };
    const Case cases[] = {
        {"all zones", {1, 1, 1, true}, false},
        {"run flag 0x800", {1, 1, 1, false, 0x800}, false},
        {"broadsword held", {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextRow();
        SetRun(c.run);
        threeRooms();
        players_.items.clear();
        if (c.holdsBroadsword) players_.items.insert(u"weapon_broadsword");
        levelState().chestsRemaining = 2;
        PlaceChests(true);
        for (const Ref<Chest>& chest : chests()) EXPECT_EQ(chest->contents, u"no_item");
    }
}

// The rows sit at the edges of the bands. For a, 0 and 24 give titanium, 25 obsidian, 26 and 99
// the plain weapon. For b, broadsword ends at 40, rapier covers 41 to 55, spear 56 to 80, and whip
// starts at 81. Either run flag in the table turns the spear of (24, 56) into a whip.
TEST_F(ChestsTest, WeaponByItsTwoDraws) {
    struct Case {
        int32_t a, b, flags;
        const char16_t* name;
    };
    const Case cases[] = {
        {25, 41, 0, u"weapon_obsidian_rapier"},
        {24, 56, 0, u"weapon_titanium_spear"},
        {24, 56, 0x100, u"weapon_titanium_whip"},
        {24, 56, 0x1000, u"weapon_titanium_whip"},
        {26, 81, 0, u"weapon_whip"},
        {26, 80, 0, u"weapon_spear"},
        {0, 40, 0, u"weapon_titanium_broadsword"},
        {99, 55, 0, u"weapon_rapier"},
        {25, 0, 0, u"weapon_obsidian_broadsword"},
    };
    for (const Case& c : cases) {
        runState().runFlags = c.flags;
        EXPECT_EQ(WeaponChestItem(c.a, c.b), c.name) << c.a << ", " << c.b;
    }
}

// The pending-item placeholder answers "0", which is no weapon: the chest still draws its weapon.
TEST_F(ChestsTest, PendingItemThatIsNoWeaponLeavesTheWeaponDrawn) {
    UseSettings(u"<game numPendingSpawnItemsV2=\"2\"/>");
    threeRooms();
    levelState().chestsRemaining = 1;
    DrawRecorder draws;
    PlaceChests(true);
    ASSERT_EQ(chests().size(), 1u);
    EXPECT_EQ(chests()[0]->contents.rfind(u"weapon_", 0), 0u);
    // These are the mimic chance, the room, x and y, then the two weapon draws. The pending item
    // neither adds a draw nor saves one.
    EXPECT_EQ(draws.ranges().size(), 6u);
}

// The rows pair a roll that just hits with one that just misses: 13 and 14 on floor 5, 0 and 1 on
// floor 1. On floor 0 even a roll of 0 gives no mimic. A single chest outside the all-zones run is
// spent on the diamonds, so no mimic can follow.
TEST_F(ChestsTest, MimicOnlyAfterTheDiamondsOrInTheAllZonesRun) {
    struct Case {
        const char* name;
        RunValues run;
        int32_t chests;
        int32_t mimicDraw;
        int32_t expectedMimics;
    };
    const Case cases[] = {
        {"floor 5, chance, diamonds first", {2, 5, 9}, 3, 13, 1},
        {"floor 5, no chance", {2, 5, 9}, 3, 14, 0},
        {"floor 1, only 0", {1, 1, 1}, 3, 0, 1},
        {"floor 1, 1 misses", {1, 1, 1}, 3, 1, 0},
        {"floor 0 never", {1, 0, 1}, 3, 0, 0},
        {"one chest: only the diamonds", {2, 5, 9}, 1, 0, 0},
        {"all zones: first chest", {2, 5, 9, true}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextRow();
        SetRun(c.run);
        threeRooms();
        levelState().chestsRemaining = c.chests;
        // The mimic chance is the first draw PlaceChests makes, so fixing one draw is enough;
        // rooms and cells may fall as they like.
        RandomStateGuard state(SeedGiving({{Kind::kPlain, 0, 99, c.mimicDraw}}), -1);
        PlaceChests(false);
        int32_t mimics = 0;
        for (const Ref<Enemy>& e : enemies()) mimics += dynamic_cast<TrapChest*>(e.get()) ? 1 : 0;
        EXPECT_EQ(mimics, c.expectedMimics);
        const int32_t diamonds = c.run.allZones ? 0 : 1;
        // Every chest due must be accounted for. In the first row, 3 due become 1 diamonds, 1
        // mimic and 1 chest. A mimic is listed as an enemy and not as a chest, so it is added
        // separately.
        EXPECT_EQ(static_cast<int32_t>(chests().size()) + mimics + diamonds, std::min(c.chests, 3));
    }
}

// Rolls 0 to 15 lock and 16 does not. When it locks, the unfilled chest in the secret room gives
// way to the key and the one outside becomes the locked chest, so one chest of the two is left.
TEST_F(ChestsTest, LockedChestsOnSixteenFloorsInAHundred) {
    for (auto [roll, locks] : std::vector<std::pair<int32_t, bool>>{{15, true}, {16, false}}) {
        SCOPED_TRACE(roll);
        NextRow();
        UseItems(u"<misc_key/>");
        DrawFloor({"....", "...."});
        New<Chest>()->New(0, 0, u"no_item", false, false, true, 0);  // in a secret room
        New<Chest>()->New(3, 1, u"no_item", false, false, false, 0);
        RandomStateGuard state(SeedGiving({{Kind::kPlain, 0, 99, roll}}), -1);
        DrawRecorder draws;
        PlaceLockedChests();
        EXPECT_EQ(draws.ranges().front(), std::make_pair(0, 99));  // then the key's own draws
        ASSERT_EQ(chests().size(), locks ? 1u : 2u);
        if (!locks) continue;
        const Ref<Item> key = Item::GetItemAt(0, 0, nullptr);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->name, u"misc_key");
        const Ref<Chest> locked = chests()[0];
        EXPECT_EQ(std::make_pair(locked->x, locked->y), std::make_pair(3, 1));
        EXPECT_TRUE(locked->locked && locked->lockedAgain);
        EXPECT_EQ(locked->sprite->imageName, u"entities/chest_locked.png");
    }
}

// A roll of 0 would lock, but there is no secret-room chest to give way to the key. The lone chest
// must stay unlocked, or the floor would have a lock without its key.
TEST_F(ChestsTest, LockedChestsNeedBothKindsOfUnfilledChest) {
    DrawFloor({"....", "...."});
    New<Chest>()->New(3, 1, u"no_item", false, false, false, 0);
    RandomStateGuard state(SeedGiving({{Kind::kPlain, 0, 99, 0}}), -1);
    PlaceLockedChests();
    ASSERT_EQ(chests().size(), 1u);
    EXPECT_FALSE(chests()[0]->locked);
}

}  // namespace
}  // namespace ossar::test
