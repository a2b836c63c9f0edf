/*
 * Checks how chests, trap chests, crates and urns settle their colour and contents, and which
 * random draws that takes. The tests fill item pools by hand and then build a container or call a
 * chooser directly. The chooser walks a pool picked by the run's level and depth and raises the
 * run's hand-out counts, so earlier picks in a test influence later ones. Where a roll matters, a
 * seed is searched for that yields the wanted numbers, and a draw recorder shows whether
 * randomness was used at all. The colour history is shared too, which makes the order of chests
 * within a test significant.
 */
#include <gtest/gtest.h>

#include "levellib/items/Chest.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/CrateContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/SaleChest.h"
#include "levellib/items/TrapChestContents.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

// Loads one item for each kind the choosers tell apart: ring, body, spell, food and plain ones.
// Level 2 at depth 2 reads the pools numbered 2, because from depth 2 on the level is used as the
// pool number unchanged.
class ChestsTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(
            u"<ring_gold slot=\"ring\"/><armor_glass slot=\"body\"/><misc_map/><spell_heal slot=\"spell\" "
            u"isSpell=\"True\"/><food_2 isFood=\"True\"/><urn_thing/><bomb/>");
        run().currentLevel = 2;
        run().currentDepth = 2;
    }
    // Replaces a pool of variant 0. The entries are pointers to item nodes, so the loaded items
    // must outlive the pool, and their order matters because choosers walk from the front.
    static void pool(PoolKind kind, int32_t level, std::initializer_list<const char16_t*> names) {
        ItemPool& p = itemPools().PerLevel(kind, 0, level);
        p.clear();
        for (const char16_t* name : names) p.push_back(&item(name));
    }
};

// An unlocked chest keeps a nonzero colour argument, as in the ring with colour 1. With colour 0 a
// lock gives 4; otherwise the contents decide: body slot 2, ring slot 3, anything else 1,
// including no slot or an unknown name. None of these cases draws a random number.
TEST_F(ChestsTest, ColourFromArgumentLockOrContents) {
    DrawRecorder recorder;
    const std::tuple<const char16_t*, bool, int32_t, int32_t> cases[] = {
        {u"no_item", false, 3, 3},      {u"no_item", true, 0, 4},    {u"armor_glass", true, 0, 4},
        {u"armor_glass", false, 0, 2},  {u"ring_gold", false, 0, 3}, {u"misc_map", false, 0, 1},
        {u"unknown_item", false, 0, 1}, {u"ring_gold", false, 1, 1},
    };
    for (auto [contents, locked, colour, expected] : cases)
        EXPECT_EQ(ChestContents::SettleColour(contents, locked, colour), expected) << toUtf8(contents);
    EXPECT_TRUE(recorder.draws().empty());
    // Two settled colours in a row show how the history moves: 2 is stored first, then 3 pushes it
    // from last to previous.
    ChestContents::SettleColour(u"armor_glass", false, 0);
    ChestContents::SettleColour(u"ring_gold", false, 0);
    EXPECT_EQ(chestColours().last, 3);
    EXPECT_EQ(chestColours().previous, 2);
}

TEST_F(ChestsTest, DrawnColourDiffersFromTheLastTwo) {
    for (int32_t seed = 0; seed < 40; ++seed) {
        RandomStateGuard state(seed * 101, -1);
        // With 1 and 2 as the last two colours, only 3 is left from the range 1 to 3, so the
        // result is the same for every seed.
        chestColours() = {1, 2};
        DrawRecorder recorder;
        EXPECT_EQ(ChestContents::SettleColour(u"no_item", false, 0), 3);
        ASSERT_FALSE(recorder.draws().empty());
        // Leaves out the final draw, which is the accepted one. Each draw before it must have been
        // rejected, so none of them may be 3.
        for (size_t i = 0; i + 1 < recorder.draws().size(); ++i) EXPECT_NE(recorder.draws()[i].result, 3);
    }
    // Looks for a seed whose first draw from 1 to 3 is 2. With the history cleared nothing is
    // barred, so that draw stands and no second one follows.
    RandomStateGuard state(SeedGiving({{WantedDraw::kPlain, 1, 3, 2}}), -1);
    chestColours() = {};
    DrawRecorder recorder;
    EXPECT_EQ(ChestContents::SettleColour(u"no_item", false, 0), 2) << "the first draw is taken";
    EXPECT_EQ(recorder.draws().size(), 1u);
}

// Colour 3 passes over the armor at the front and takes the ring, while colour 0 takes the front
// entry. The secret room reads chest pool 5 although the level is 2, three levels deeper.
TEST_F(ChestsTest, ChestItemsByColourAndLevel) {
    pool(kChestPool, 2, {u"armor_glass", u"ring_gold", u"misc_map"});
    EXPECT_EQ(ChestContents::ChooseChestItem(3), u"ring_gold");
    EXPECT_EQ(ChestContents::ChooseChestItem(0), u"armor_glass");
    pool(kLockedChestPool, 2, {u"misc_map"});
    EXPECT_EQ(ChestContents::ChooseLockedChestItem(), u"misc_map");
    pool(kChestPool, 5, {u"spell_heal"});
    EXPECT_EQ(ChestContents::ChooseSecretRoomItem(), u"spell_heal");
}

// The argument selects the source, not a pool number: 4 and 5 give the bomb, 6 the urn pool of the
// current level 2, 3 and 2 the locked chest pool one level deeper, and 0 and -1 the chest pool one
// level deeper.
TEST_F(ChestsTest, TrapChestItems) {
    pool(kUrnPool, 2, {u"urn_thing"});
    pool(kLockedChestPool, 3, {u"ring_gold"});
    pool(kChestPool, 3, {u"misc_map"});
    const std::pair<int32_t, const char16_t*> cases[] = {
        {4, u"bomb"},      {5, u"bomb"},     {6, u"urn_thing"}, {3, u"ring_gold"},
        {2, u"ring_gold"}, {0, u"misc_map"}, {-1, u"misc_map"}};
    for (auto [level, name] : cases) {
        run().itemRunCounts.clear();
        EXPECT_EQ(ChestContents::ChooseTrapChestItem(level), name) << level;
    }
}

// DropContents works once per chest: the dropped flag makes the second call leave the item list
// alone.
TEST_F(ChestsTest, TrapChestsDropOnce) {
    TrapChestContents bombChest;
    bombChest.DropContents(4, 6, 7);
    EXPECT_TRUE(bombChest.dropped);
    ASSERT_EQ(itemLists().levelItems.Count(), 1);
    EXPECT_EQ(itemLists().levelItems.First()->name, u"bomb");
    EXPECT_EQ(itemLists().levelItems.First()->x, 6);
    bombChest.DropContents(4, 6, 7);
    EXPECT_EQ(itemLists().levelItems.Count(), 1);

    // On a boss fight level the chest is marked as dropped without choosing or placing anything.
    // Argument 5 would otherwise have produced a bomb, so the list count stays at 1.
    run().bossFightLevel = true;
    TrapChestContents bossFloor;
    bossFloor.DropContents(5, 1, 1);
    EXPECT_TRUE(bossFloor.dropped);
    EXPECT_EQ(bossFloor.contents, u"no_item");
    EXPECT_EQ(itemLists().levelItems.Count(), 1);

    run().bossFightLevel = false;
    TrapChestContents chosen;
    chosen.contents = u"misc_map";
    chosen.ChooseContents(4);
    EXPECT_EQ(chosen.contents, u"misc_map") << "chosen once";
}

// The first roll decides between an item and a second roll, and the limit depends on the type: 35
// gives an item for type 1 but not for type 0, where 40 still goes on and 41 gives the item. The
// second roll then sets the drop code and leaves the contents at no_item. For type 0, rolls of 40
// and 13 give code -2.
TEST_F(ChestsTest, CrateRolls) {
    run().generatingLevel = true;
    pool(kLockedChestPool, 2, {u"ring_gold"});
    struct Case {
        int32_t type;
        int32_t d;
        int32_t b;  // -1: no second roll
        const char16_t* contents;
        int32_t dropCode;
    };
    const Case cases[] = {
        {1, 35, -1, u"ring_gold", 0}, {0, 35, 50, u"no_item", 10},  {1, 30, 5, u"no_item", -3},
        {0, 40, 13, u"no_item", -2},  {0, 41, -1, u"ring_gold", 0}, {0, 0, 99, u"no_item", 50},
        {0, 10, 76, u"no_item", 30},  {0, 10, 45, u"no_item", -1},
    };
    for (const Case& c : cases) {
        // A case without a second roll still pins the next number to 50. Had the crate used it,
        // the code would be 10 and not the expected 0.
        const int32_t seed =
            c.b < 0 ? SeedGiving({{WantedDraw::kReplay, 0, 100, c.d}, {WantedDraw::kReplay, 0, 100, 50}})
                    : SeedGiving({{WantedDraw::kReplay, 0, 100, c.d}, {WantedDraw::kReplay, 0, 100, c.b}});
        RandomStateGuard state(seed, -1);
        run().itemRunCounts.clear();
        CrateContents crate;
        crate.type = c.type;
        EXPECT_EQ(crate.GetContents(), c.contents) << "type " << c.type << " d " << c.d;
        EXPECT_EQ(crate.dropCode, c.dropCode) << "type " << c.type << " d " << c.d;
        // The decided flag is set only on the path through the second roll, whereas contentsSet
        // holds on both paths.
        EXPECT_EQ(crate.decided, c.b >= 0);
        EXPECT_TRUE(crate.contentsSet);
    }
}

// Luck items shift the result of the second roll. A roll of 45 gives -1 without luck, as in the
// previous test, but -2 with ring_luck; 75 gives 30 with the charm alone and 50 with both items.
// The first roll is held at 0, which leads on to the second.
TEST_F(ChestsTest, CrateDropCodesWithLuck) {
    struct Case {
        int32_t b;
        std::initializer_list<const char16_t*> held;
        int32_t dropCode;
    };
    const Case cases[] = {{10, {u"ring_luck"}, -2},  {45, {u"ring_luck"}, -2},
                          {75, {u"charm_luck"}, 30}, {75, {u"charm_luck", u"ring_luck"}, 50},
                          {98, {u"ring_luck"}, 50},  {100, {}, 50}};
    for (const Case& c : cases) {
        FakePlayers::Player player;
        for (const char16_t* name : c.held) player.items.insert(name);
        // Replaces the whole player list, so only this player's items count as luck.
        players.players = {player};
        RandomStateGuard state(
            SeedGiving({{WantedDraw::kReplay, 0, 100, 0}, {WantedDraw::kReplay, 0, 100, c.b}}), -1);
        CrateContents crate;
        crate.RollContents();
        EXPECT_EQ(crate.dropCode, c.dropCode) << "b " << c.b;
    }
}

// Types 3 and 4 have fixed drop codes. An urn, type 2, chooses three things at once: its contents
// from the urn pool, a spell from the chest pool of the level and food from the chest pool two
// levels deeper.
TEST_F(ChestsTest, SpecialCratesAndUrns) {
    DrawRecorder recorder;
    CrateContents special;
    special.type = 4;
    special.GetContents();
    EXPECT_EQ(special.dropCode, 30);
    // A new crate is needed because the first has already settled its contents.
    special = CrateContents();
    special.type = 3;
    special.GetContents();
    EXPECT_EQ(special.dropCode, -4);
    EXPECT_TRUE(special.decided);

    pool(kUrnPool, 1, {u"urn_thing"});
    // The plain item comes first to show that the urn's spell choice passes over entries that are
    // not spells.
    pool(kChestPool, 1, {u"misc_map", u"spell_heal"});
    pool(kChestPool, 3, {u"food_2"});
    run().currentLevel = 1;
    CrateContents urn;
    urn.type = 2;
    EXPECT_EQ(urn.GetContents(), u"urn_thing");
    EXPECT_EQ(urn.spell, u"spell_heal");
    EXPECT_EQ(urn.food, u"food_2");
    EXPECT_TRUE(recorder.draws().empty()) << "special crates and urns draw nothing";

    // At level 0 the urn gets no spell.
    run().currentLevel = 0;
    CrateContents shallowUrn;
    shallowUrn.type = 2;
    shallowUrn.GetContents();
    EXPECT_EQ(shallowUrn.spell, u"no_item");
}

// A seeded run fills a chest while it is being made, without a draw. A seedless run leaves the
// contents at no_item until GetContents is called.
TEST_F(ChestsTest, ChestsInSeededAndSeedlessRuns) {
    pool(kChestPool, 2, {u"misc_map", u"ring_gold", u"armor_glass"});
    run().runSeed = 5;
    DrawRecorder recorder;
    const auto seeded = ossar::New<Chest>()->New(1, 1, u"no_item", false, false, false, 0);
    EXPECT_EQ(seeded->contents, u"misc_map");
    EXPECT_EQ(seeded->colour, 1);
    // Colour 3 restricts the choice to rings, so ring_gold is taken and the chest shows the white
    // image.
    const auto white = ossar::New<Chest>()->New(2, 1, u"no_item", false, false, false, 3);
    EXPECT_EQ(white->contents, u"ring_gold");
    EXPECT_EQ(white->colour, 3);
    EXPECT_TRUE(recorder.draws().empty());
    EXPECT_EQ(white->sprite->imageName, u"entities/chest_white.png");
    EXPECT_TRUE(white->collides);

    run().runSeed = -1;
    const auto locked = ossar::New<Chest>()->New(3, 1, u"no_item", false, true, false, 0);
    EXPECT_EQ(locked->contents, u"no_item");
    EXPECT_EQ(locked->colour, 4);
    EXPECT_EQ(locked->sprite->imageName, u"entities/chest_locked.png");
    EXPECT_TRUE(locked->lockedAgain);
    // The pool is filled only after the chest exists, which proves that the choice is made in
    // GetContents.
    pool(kLockedChestPool, 2, {u"spell_heal"});
    EXPECT_EQ(locked->GetContents(), u"spell_heal");

    const auto plain = ossar::New<Chest>()->New(4, 1, u"no_item", false, false, false, 0);
    EXPECT_EQ(recorder.draws().size(), 1u) << "last 4, previous 3: the first draw of 1 or 2 is taken";
    EXPECT_EQ(plain->contents, u"no_item");
    ASSERT_TRUE(plain->colour == 1 || plain->colour == 2);
    // misc_map was already handed out to the first chest, yet colour 1 still yields it, because
    // the ring and the armor belong to other colours.
    EXPECT_EQ(plain->GetContents(), plain->colour == 2 ? u"armor_glass" : u"misc_map")
        << "chosen by its colour";
}

// Pairs contents with run flags. Weapons are barred by 0x02 and 0x10 but not by 0x08, shovels by
// 0x10 but not by 0x02, and the plain item by 0x8000 alone: the last case sets 0x7FFF, every lower
// bit, and the chest survives.
TEST_F(ChestsTest, ChestsDieInRunsThatBarTheirContents) {
    useItems(u"<weapon_a slot=\"weapon\"/><shovel_a slot=\"shovel\"/><misc_a/>");
    struct Case {
        const char16_t* contents;
        int32_t runFlags;
        bool dies;
    };
    const Case cases[] = {{u"misc_a", 0x8000, true},           {u"weapon_a", 0x02, true},
                          {u"weapon_a", 0x10, true},           {u"weapon_a", 0x08, false},
                          {u"shovel_a", 0x10, true},           {u"shovel_a", 0x02, false},
                          {u"misc_a", 0xFFFF & ~0x8000, false}};
    for (const Case& c : cases) {
        run().runFlags = c.runFlags;
        const auto chest = ossar::New<Chest>()->New(1, 1, c.contents, false, false, false, 1);
        chest->Update();
        EXPECT_EQ(chest->deleted, c.dies) << toUtf8(c.contents) << " " << std::hex << c.runFlags;
        // A chest that dies must also leave the chest list, so the list is checked against the
        // same expectation as the flag.
        EXPECT_EQ(itemLists().chests.Contains(chest.get()), !c.dies);
        EXPECT_EQ(chest->preview, nullptr) << "a chest is never visible to the library";
    }
}

// The two counters split the empty, visible chests by the sixth argument of New: true counts in
// the first, false in the second. The hidden chest, the chest for sale and the secret room chest,
// which is filled when placed, are in neither.
TEST_F(ChestsTest, UnfilledChestCountersAndSecretRooms) {
    run().runSeed = -1;
    pool(kChestPool, 5, {u"spell_heal"});
    const auto secret = PlaceSecretRoomChest(5, 5);
    EXPECT_EQ(secret->contents, u"spell_heal");
    EXPECT_TRUE(secret->hidden);
    EXPECT_TRUE(secret->inSecretRoom);
    const auto open = ossar::New<Chest>()->New(1, 1, u"no_item", false, false, true, 1);
    const auto hidden = ossar::New<Chest>()->New(2, 1, u"no_item", true, false, true, 1);
    const auto elsewhere = ossar::New<Chest>()->New(3, 1, u"no_item", false, false, false, 1);
    const auto forSale = ossar::New<SaleChest>()->New(4, 1, u"no_item", false, false, false, 2);
    EXPECT_EQ(Chest::CountUnfilledChests(), 1);
    EXPECT_EQ(Chest::FindUnfilledChest(), open);
    EXPECT_EQ(Chest::CountUnfilledChestsB(), 1);
    EXPECT_EQ(Chest::FindUnfilledChestB(), elsewhere);
    EXPECT_EQ(forSale->cost, 40);
    EXPECT_TRUE(itemLists().saleChests.Contains(forSale.get()));
    // A sale chest is kept in two lists, and Die has to remove it from both.
    forSale->Die();
    EXPECT_FALSE(itemLists().chests.Contains(forSale.get()));
    EXPECT_FALSE(itemLists().saleChests.Contains(forSale.get()));
    open->Die();
    EXPECT_EQ(Chest::CountUnfilledChests(), 0);
    // The secret room chest, the hidden one and the one counted elsewhere remain.
    EXPECT_EQ(itemLists().chests.Count(), 3);
    (void)hidden;
}

}  // namespace
}  // namespace ossar::test
