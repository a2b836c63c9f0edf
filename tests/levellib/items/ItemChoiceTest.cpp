/*
 * Checks how an item is chosen from the pools and how the run remembers what it has handed out. A
 * choice first settles on a pool from level, depth, chance type and variant, then walks it from
 * the front for the entry handed out least often, and raises that entry's count. The counts live
 * in the run state, so each choice changes the next one and the order of calls within a test
 * matters. When nothing qualifies, the answer is resource_hoard_gold. The shrine picks are built
 * on the same pools and counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "levellib/items/Item.h"
#include "levellib/items/ItemChoice.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/ShrineItemPicks.h"
#include "levellib/items/StandardItemPredicate.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

// Loads plain items next to spells, rings, armor, glass and obsidian weapons, so that filters have
// something to accept and something to pass over.
class ItemChoiceTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(
            u"<a/><b/><c/><spell_a slot=\"spell\" isSpell=\"True\"/><ring_a slot=\"ring\"/>"
            u"<armor_a slot=\"body\"/><weapon_glass isGlass=\"True\" slot=\"weapon\"/>"
            u"<weapon_obsidian_rapier slot=\"weapon\" isObsidian=\"True\"/><ring_war slot=\"ring\"/>"
            u"<ring_luck slot=\"ring\"/>");
    }

    // Stores pointers to the loaded item nodes in the given order, which decides between items
    // with equal counts.
    static void setPool(ItemPool& pool, std::initializer_list<const char16_t*> names) {
        pool.clear();
        for (const char16_t* name : names) pool.push_back(&item(name));
    }
    // Keeps the filter arguments constant, so a test varies only the level, the chance type and
    // the variant.
    static String choose(int32_t level, std::u16string_view chanceType = u"chestChance",
                         bool variant = false) {
        return Item::GetRandomItemInClass(u"", level, chanceType, false, u"", variant);
    }
};

// Starting with a at 1, the walk takes b and then c, which are still at 0. Now all three stand at
// 1, so the next round begins at the front again with a and then b.
TEST_F(ItemChoiceTest, PassesTakeTheLeastHandedOut) {
    setPool(itemPools().AllLevels(0), {u"a", u"b", u"c"});
    run().itemRunCounts = {{u"a", 1}};
    EXPECT_EQ(choose(0), u"b");
    EXPECT_EQ(run().itemRunCounts[u"b"], 1);
    EXPECT_EQ(choose(0), u"c");
    EXPECT_EQ(choose(0), u"a");
    EXPECT_EQ(run().itemRunCounts[u"a"], 2);
    EXPECT_EQ(choose(0), u"b");
    EXPECT_EQ(run().itemRunCounts[u"b"], 2);
}

// An item at 9 is never chosen again. b goes from 8 to 9, after which the pool is used up and the
// fallback is returned. The fallback is not counted itself, and an empty pool gives the same
// answer.
TEST_F(ItemChoiceTest, NineHandedOutIsUsedUp) {
    setPool(itemPools().AllLevels(0), {u"a", u"b"});
    run().itemRunCounts = {{u"a", 9}, {u"b", 8}};
    EXPECT_EQ(choose(0), u"b");
    EXPECT_EQ(choose(0), u"resource_hoard_gold");
    EXPECT_EQ(run().itemRunCounts, (ItemRunCounts{{u"a", 9}, {u"b", 9}}));
    itemPools().AllLevels(0).clear();
    EXPECT_EQ(choose(0), u"resource_hoard_gold");
}

TEST_F(ItemChoiceTest, NoRandomNumberIsDrawn) {
    setPool(itemPools().AllLevels(0), {u"a"});
    DrawRecorder recorder;
    choose(0);
    choose(0);
    EXPECT_TRUE(recorder.draws().empty());
}

TEST_F(ItemChoiceTest, LevelAndChanceTypeSelectThePool) {
    // Each pool holds one marker, so the answer names the pool that was walked.
    const char16_t* markers[] = {u"a", u"b", u"c", u"spell_a", u"ring_a", u"armor_a"};
    auto mark = [&](int32_t kind, int32_t variant, int32_t level) {
        // Only the expected pool is filled, so walking any other pool would return
        // resource_hoard_gold and fail the check.
        setPool(itemPools().PerLevel(kind, variant, level), {markers[(kind + level) % 6]});
    };
    struct Case {
        int32_t level;
        int32_t depth;
        const char16_t* chanceType;
        bool variant;
        int32_t kind;  // -1: the all-level pool
        int32_t poolLevel;
    };
    // Levels of 0 and below use the all-level pool. Otherwise depth 1 lowers the level by one,
    // deeper runs keep it, and the result is capped at 6: level 12 at depth 1 gives 11 and so 6,
    // and level 3 at depth 1 gives 2. A chance type that is not recognised, including one in the
    // wrong letter case, selects the urn pool.
    const Case cases[] = {
        {0, 1, u"chestChance", false, -1, 0},
        {-4, 3, u"shopChance", true, -1, 0},
        {1, 1, u"chestChance", false, kChestPool, 0},
        {1, 2, u"chestChance", false, kChestPool, 1},
        {12, 1, u"anyChest", false, kAnyChestPool, 6},
        {7, 2, u"lockedChestChance", true, kLockedChestPool, 6},
        {3, 1, u"urnChance", false, kUrnPool, 2},
        {3, 1, u"AnyChest", false, kUrnPool, 2},
        {3, 2, u"", true, kUrnPool, 3},
        {2, 5, u"lockedShopChance", false, kLockedShopPool, 2},
    };
    for (const Case& c : cases) {
        // The previous case's pools and counts must go, or its marker could answer for this one.
        itemPools().Clear();
        run().itemRunCounts.clear();
        run().currentDepth = c.depth;
        String expected;
        if (c.kind < 0) {
            setPool(itemPools().AllLevels(c.variant), {u"c"});
            expected = u"c";
        } else {
            mark(c.kind, c.variant, c.poolLevel);
            expected = markers[(c.kind + c.poolLevel) % 6];
        }
        EXPECT_EQ(choose(c.level, c.chanceType, c.variant), expected)
            << "level " << c.level << " depth " << c.depth << " " << toUtf8(c.chanceType);
    }
}

// a and b stand before the spell and are passed over. They get no entry in the counts, so the
// later unfiltered choice still finds a at the front.
TEST_F(ItemChoiceTest, FilterSkipsWithoutCounting) {
    setPool(itemPools().PerLevel(kChestPool, 0, 0), {u"a", u"b", u"spell_a", u"c"});
    EXPECT_EQ(Item::GetRandomItemInClass(u"isSpell", 1, u"chestChance", true, u"", false), u"spell_a");
    EXPECT_EQ(run().itemRunCounts, (ItemRunCounts{{u"spell_a", 1}}));
    EXPECT_EQ(Item::GetRandomItem(u"", 1, u"chestChance", 2, true, u"", false), u"resource_hoard_gold");
    EXPECT_EQ(Item::GetRandomItem(u"", 1, u"chestChance", 1, true, u"", false), u"a");
}

TEST_F(ItemChoiceTest, RunCounts) {
    // An item that was never counted has no entry at all, which is why even a limit of 0 is not
    // met until the first increment.
    EXPECT_FALSE(Item::HasRunCountAtLeast(u"a", 0));
    Item::IncrementRunCount(u"a");
    EXPECT_TRUE(Item::HasRunCountAtLeast(u"a", 0));
    EXPECT_TRUE(Item::HasRunCountAtLeast(u"a", 1));
    EXPECT_FALSE(Item::HasRunCountAtLeast(u"a", 2));
    run().itemRunCounts[u"b"] = INT32_MAX;
    Item::IncrementRunCount(u"b");
    EXPECT_EQ(run().itemRunCounts[u"b"], INT32_MIN) << "wraps as a 32-bit count";
}

// Counting by view keeps the counts, and their order, that counting by a copied name gives: names
// that share a prefix, differ in case, hold a zero or a unit above the ASCII range, or are long.
TEST_F(ItemChoiceTest, RunCountsByViewMatchCountsByName) {
    // Three of the names are listed twice, so they are counted twice per round. The name with a
    // zero in it needs its length given, since a plain literal would end at the zero.
    const String names[] = {u"b",
                            u"a",
                            u"ab",
                            u"weapon_dagger_long",
                            u"A",
                            u"",
                            String(u"a\0b", 3),
                            u"\xFFE9",
                            u"weapon_dagger",
                            u"ab",
                            u"a",
                            u"\xFFE9"};
    std::map<String, int32_t> expected;
    for (int round = 1; round <= 3; ++round) {
        for (const String& name : names) {
            EXPECT_EQ(Item::HasRunCountAtLeast(name, round), expected[name] >= round) << toUtf8(name);
            // Reading expected[name] has just inserted a zero entry for a new name. It is erased
            // because the run's counts hold no entry for a name that was never counted.
            if (expected[name] == 0) expected.erase(name);
            Item::IncrementRunCount(name);
            ++expected[name];
        }
        // Compares the pairs in iteration order, so a difference in sorting fails as well as a
        // wrong count.
        EXPECT_TRUE(std::equal(run().itemRunCounts.begin(), run().itemRunCounts.end(), expected.begin(),
                               expected.end()))
            << "round " << round;
    }
}

// All picks share the same counts, so their order matters. The three offers take the plain item a
// first, passing over the ring and the armor, and then those two.
TEST_F(ItemChoiceTest, ShrinePicks) {
    run().currentLevel = 2;
    run().currentDepth = 1;
    // currentLevel + 2 = 4 at depth 1 is chest pool 3.
    setPool(itemPools().PerLevel(kChestPool, 0, 3),
            {u"ring_a", u"armor_a", u"a", u"weapon_glass", u"spell_a", u"b"});
    ShrineOffer offer;
    ShrineItemPicks::ChooseThreeItems(offer);
    EXPECT_EQ(offer.first, u"a");
    EXPECT_EQ(offer.second, u"ring_a");
    EXPECT_EQ(offer.third, u"armor_a");

    EXPECT_EQ(ShrineItemPicks::ChooseGlassWeapon(), u"weapon_glass");
    // With this flag the pick is no longer tied to glass. ring_a, armor_a, a and weapon_glass have
    // each been handed out once, so spell_a is the first one left at 0.
    run().runFlags = 0x40;
    EXPECT_EQ(ShrineItemPicks::ChooseGlassWeapon(), u"spell_a") << "the first item not yet handed out";

    // The uncertainty picks read variant 1 of the all-level pool. Each passes over an earlier
    // entry of the same slot: weapon_glass before the rapier and ring_luck before ring_war.
    setPool(itemPools().AllLevels(1),
            {u"ring_luck", u"weapon_glass", u"ring_war", u"weapon_obsidian_rapier"});
    ShrineOffer uncertain;
    ShrineItemPicks::ChooseUncertaintyItems(uncertain);
    EXPECT_EQ(uncertain.first, u"weapon_obsidian_rapier");
    EXPECT_EQ(uncertain.second, u"ring_war");
}

}  // namespace
}  // namespace ossar::test
