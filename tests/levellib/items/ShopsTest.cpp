/*
 * Checks which item a shop offers and what goods and sale chests cost. The choice tests fill one
 * shop pool by hand and pick repeatedly, and each pick depends on the slots, floor items and run
 * counts left by the ones before. The price tests set the run state and the players for each row
 * and then compute the cost anew. Tests that want a fresh start within one test must reset the
 * picks and clear the run counts themselves.
 */
#include <gtest/gtest.h>

#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/SalePrice.h"
#include "levellib/items/ShopItemChoice.h"

namespace ossar::test {
namespace {

class ShopsTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(
            u"<weapon_a slot=\"weapon\"/><weapon_b slot=\"weapon\"/><armor_a slot=\"body\"/>"
            u"<armor_b slot=\"body\"/><ring_a slot=\"ring\"/><ring_b slot=\"ring\"/><shovel_a "
            u"slot=\"shovel\"/>"
            u"<misc_a/><misc_b/>");
        run().currentLevel = 2;
        run().currentDepth = 2;
    }
    // Replaces the pool that pick() draws from at level 2; the order of the names is the order in
    // which untried items are offered.
    static void shopPool(std::initializer_list<const char16_t*> names) {
        ItemPool& p = itemPools().PerLevel(kShopPool, 0, 2);
        p.clear();
        for (const char16_t* name : names) p.push_back(&item(name));
    }
    static String pick() { return ChooseShopItem(2, u"shopChance"); }
};

TEST_F(ShopsTest, SlotsNeverRepeatTheLastTwoPicks) {
    // The second pick tries weapon_b, rejects it for its slot and takes armor_a. By the fifth pick
    // the last two slots are those of misc_a and ring_a, so a weapon may come again; weapon_a is
    // already on the floor and weapon_b is taken.
    shopPool({u"weapon_a", u"weapon_b", u"armor_a", u"armor_b", u"ring_a", u"ring_b", u"misc_a", u"misc_b"});
    std::vector<String> picks;
    for (int i = 0; i < 6; ++i) picks.push_back(pick());
    // misc_a comes before ring_b: ring_b's slot is the last pick's.
    EXPECT_EQ(picks,
              (std::vector<String>{u"weapon_a", u"armor_a", u"ring_a", u"misc_a", u"weapon_b", u"armor_b"}));
    for (size_t i = 0; i < picks.size(); ++i) {
        // The bound back <= i keeps i - back from going below zero at the first picks.
        for (size_t back = 1; back <= 2 && back <= i; ++back)
            EXPECT_NE(Item::GetSlotOfItem(picks[i]), Item::GetSlotOfItem(picks[i - back])) << i;
    }
    EXPECT_EQ(shopPicks().lastSlot, u"body");
    EXPECT_EQ(shopPicks().previousSlot, u"weapon");
    // Every try counts: weapon_b was rejected once before it was taken.
    EXPECT_EQ(run().itemRunCounts[u"weapon_b"], 2);
    EXPECT_EQ(shopPicks().floorItems, picks);
}

// With one item in the pool, the second pick has to look beyond it. By the third, the hoard gold
// is on the floor as well, and after 500 rejected tries the fixed armor_heavyplate is returned.
TEST_F(ShopsTest, FallbackAfterFiveHundredTries) {
    shopPool({u"weapon_a"});
    EXPECT_EQ(pick(), u"weapon_a");
    // weapon_a is now barred by slot and floor; tries walk on to the hoard gold (slot "no_item").
    EXPECT_EQ(pick(), u"resource_hoard_gold");
    EXPECT_EQ(pick(), u"armor_heavyplate");
    EXPECT_EQ(shopPicks().lastSlot, u"no_item") << "the slot of the 500th rejected name";
    EXPECT_EQ(shopPicks().previousSlot, u"no_item");
    EXPECT_EQ(shopPicks().floorItems.back(), u"armor_heavyplate");
    // One of these is the pick itself; the other 8 are tries that were rejected.
    EXPECT_EQ(run().itemRunCounts[u"weapon_a"], 9);
}

TEST_F(ShopsTest, PlayersBarWhatTheyCannotUseOrHold) {
    shopPool({u"weapon_a", u"shovel_a", u"ring_a", u"misc_a"});
    // One player is enough to bar an item for all. Character 4 rules out weapon_a and shovel_a,
    // and ring_a is already held, which leaves misc_a.
    players.players = {{0, {}}, {4, {u"ring_a"}}};
    EXPECT_EQ(pick(), u"misc_a");
    ResetShopPicks();
    run().itemRunCounts.clear();
    run().runSeed = 77;
    EXPECT_EQ(pick(), u"ring_a") << "a seeded run may offer what a player holds";
    // These characters bar the weapon but, unlike character 4, not the shovel.
    for (int32_t character : {1, 2, 6, 7}) {
        ResetShopPicks();
        run().itemRunCounts.clear();
        players.players = {{character, {}}};
        EXPECT_EQ(pick(), u"shovel_a") << "character " << character;
    }
    EXPECT_TRUE(IsWeaponlessCharacter(4));
    EXPECT_FALSE(IsWeaponlessCharacter(-2));
    EXPECT_FALSE(IsWeaponlessCharacter(3));
}

struct PriceCase {
    const char* what;
    int32_t coinCost;
    int32_t diamondCost;
    bool soldForDiamonds;
    // -1 stands for no override.
    float priceOverride;
    const char16_t* held;  // nullptr: no item
    bool allZones;
    int32_t depth;
    int32_t level;
    int32_t runFlags;
    float cost;
    float diamondPrice;
    // The cost rounded up to a whole number: 17.5 shows as 18 and 0.5 as 1.
    float shown;
};

TEST_F(ShopsTest, Prices) {
    // In all-zones mode the coin cost is multiplied by 2 + depth / 2, so 10 at depth 5 becomes 45.
    // At depth 3 it becomes 35, which ring_wonder halves to 17.5. Diamond prices go in steps of
    // the coin cost instead: 0.5 up to 24, 1 from 25, 1.5 from 120 and 2 from 401.
    const PriceCase cases[] = {
        {"coins", 50, 0, false, -1, nullptr, false, 1, 2, 0, 50, 0, 50},
        {"diamonds", 50, 0, true, -1, nullptr, false, 1, 2, 0, 2, 2, 2},
        {"coins, charisma", 50, 0, false, -1, u"ring_charisma", false, 1, 2, 0, 25, 0, 25},
        {"diamonds, charisma", 50, 0, true, -1, u"ring_charisma", false, 1, 2, 0, 0.5f, 0.5f, 1},
        {"all zones, wonder", 10, 0, false, -1, u"ring_wonder", true, 3, 2, 0, 17.5f, 0, 18},
        {"all zones, depth 5", 10, 0, false, -1, nullptr, true, 5, 2, 0, 45, 0, 45},
        {"free shops", 50, 0, false, -1, nullptr, false, 1, 2, 0x40, 0, 0, 0},
        {"free shops, override", 50, 0, false, 7.25f, nullptr, false, 1, 2, 0x40, 7.25f, 0, 8},
        {"free shops, diamonds", 50, 0, true, -1, nullptr, false, 1, 2, 0x20, 2, 2, 2},
        {"lobby diamonds", 50, 3, false, -1, nullptr, false, 1, -2, 0x80, 3, 0, 3},
        {"diamond price 24", 24, 0, true, -1, nullptr, true, 1, 2, 0, 0.5f, 0.5f, 1},
        {"diamond price 25", 25, 0, true, -1, nullptr, true, 1, 2, 0, 1, 1, 1},
        {"diamond price 119", 119, 0, true, -1, nullptr, true, 1, 2, 0, 1, 1, 1},
        {"diamond price 120", 120, 0, true, -1, nullptr, true, 1, 2, 0, 1.5f, 1.5f, 2},
        {"diamond price 400", 400, 0, true, -1, nullptr, true, 1, 2, 0, 1.5f, 1.5f, 2},
        {"diamond price 401", 401, 0, true, -1, nullptr, true, 1, 2, 0, 2, 2, 2},
        {"override on diamonds", 50, 0, true, 4, nullptr, false, 1, 2, 0, 4, 4, 4},
        {"huge coin cost", 2147483647, 0, false, -1, nullptr, true, 5, 2, 0, 9663676416.0f, 0, 9663676416.0f},
    };
    for (const PriceCase& c : cases) {
        // Rows without a held item must not see the ring of the row before.
        players.players.clear();
        if (c.held) players.players = {{0, {c.held}}};
        run().allZonesMode = c.allZones;
        run().currentDepth = c.depth;
        run().currentLevel = c.level;
        run().runFlags = c.runFlags;
        SalePrice price;
        price.coinCost = c.coinCost;
        price.diamondCost = c.diamondCost;
        price.soldForDiamonds = c.soldForDiamonds;
        price.priceOverride = c.priceOverride;
        price.RefreshCost();
        EXPECT_EQ(price.cost, c.cost) << c.what;
        EXPECT_EQ(price.diamondPrice, c.diamondPrice) << c.what;
        EXPECT_EQ(price.GetCost(), c.shown) << c.what;
    }
}

TEST_F(ShopsTest, PriceFactorMultipliesTheSingleRoundedProduct) {
    run().allZonesMode = true;
    run().currentDepth = 1;
    SalePrice price;
    // As a float this becomes 16777216. Times 2.5, the factor at depth 1, it is 41943040, and the
    // price factor is applied to that rounded value in double before the last rounding.
    price.coinCost = 16777217;  // not exact in single precision
    price.priceFactor = 1.1f;
    price.RefreshCost();
    const float v = static_cast<float>(2.5 * static_cast<double>(16777216.0f));
    EXPECT_EQ(price.cost, static_cast<float>(static_cast<double>(v) * static_cast<double>(1.1f)));
}

TEST_F(ShopsTest, SaleChestCosts) {
    struct Case {
        int32_t colour;
        const char16_t* held;
        bool allZones;
        int32_t depth;
        int32_t runFlags;
        int32_t cost;
    };
    // Colours 2 and 4 start at 40, 3 at 30, and 0 and 1 at 20. At depth 3 in all-zones mode 40
    // becomes 140, and ring_wonder halves it to 70. The last row goes far past the int32 range and
    // is held at its maximum.
    const Case cases[] = {
        {2, nullptr, false, 1, 0, 40},          {4, nullptr, false, 1, 0, 40},
        {3, nullptr, false, 1, 0, 30},          {1, nullptr, false, 1, 0, 20},
        {0, nullptr, false, 1, 0, 20},          {2, u"ring_wonder", true, 3, 0, 70},
        {3, u"ring_charisma", false, 1, 0, 15}, {1, nullptr, true, 2, 0, 60},
        {2, nullptr, false, 1, 0x40, 0},        {2, nullptr, true, 2147483647, 0, 2147483647},
    };
    for (const Case& c : cases) {
        players.players.clear();
        if (c.held) players.players = {{0, {c.held}}};
        run().allZonesMode = c.allZones;
        run().currentDepth = c.depth;
        run().runFlags = c.runFlags;
        EXPECT_EQ(SaleChestCost(c.colour), c.cost) << "colour " << c.colour;
    }
}

// Fractions are cut towards zero, so -17.9 gives -17. Values out of range stop at the nearest
// limit, where a plain cast would be undefined.
TEST(SaturatingInt32Test, Table) {
    const std::pair<double, int32_t> cases[] = {{0.0, 0},
                                                {-0.7, 0},
                                                {17.9, 17},
                                                {-17.9, -17},
                                                {1e10, INT32_MAX},
                                                {-1e10, INT32_MIN},
                                                {2147483647.5, INT32_MAX}};
    for (auto [value, expected] : cases) EXPECT_EQ(SaturatingInt32(value), expected) << value;
}

}  // namespace
}  // namespace ossar::test
