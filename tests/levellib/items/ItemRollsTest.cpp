/*
 * Checks the names that coin, food and crate rolls return for chosen random results. SeedGiving
 * supplies a seed whose next draws give the wanted values, and RandomStateGuard puts it in place
 * just before the roll. A seed serves one roll, so it has to be set again for the next.
 */
#include <gtest/gtest.h>

#include "levellib/items/Item.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemRolls.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

class ItemRollsTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(u"<ring_gold slot=\"ring\"/><armor_glass slot=\"body\"/>");
        run().currentLevel = 2;
        run().currentDepth = 1;
        // Filled by hand instead of by generation. ring_gold is the one entry, so a crate that
        // takes an item from this pool can return nothing else.
        itemPools().PerLevel(kLockedChestPool, 0, 1).push_back(&item(u"ring_gold"));
    }
    // The second player holds the items, so a check of the first player alone would miss them.
    // Assigning the list anew drops what an earlier call gave.
    void luck(const std::vector<const char16_t*>& items) {
        players.players = {{0, {}}, {3, {}}};
        for (const char16_t* name : items) players.players[1].items.insert(name);
    }
};

// The name follows the largest coin that fits: 57 gives coin10 and 5 gives coin5. Zero and
// negative amounts still give coin1.
TEST_F(ItemRollsTest, CoinNames) {
    const std::pair<int32_t, const char16_t*> cases[] = {
        {0, u"resource_coin1"},   {1, u"resource_coin1"},   {5, u"resource_coin5"},
        {10, u"resource_coin10"}, {57, u"resource_coin10"}, {INT32_MIN, u"resource_coin1"}};
    for (auto [amount, name] : cases) EXPECT_EQ(CoinItemName(amount), name) << amount;
}

TEST_F(ItemRollsTest, RandomFoodFollowsItsDraw) {
    const char16_t* foods[] = {u"food_1", u"food_2", u"food_3", u"food_4", u"food_carrot", u"food_cookies"};
    for (int32_t draw = 0; draw < 6; ++draw) {
        RandomStateGuard state(SeedGiving({{WantedDraw::kPlain, 0, 5, draw}}), -1);
        EXPECT_EQ(Item::GetRandomFood(), foods[draw]);
    }
}

// The first draw, from 0 to 100, decides: 46 gives the pool's item and 45 a food. Just the food
// case makes a second draw, from 0 to 150, to choose which.
TEST_F(ItemRollsTest, CrateItemAtTheBoundary) {
    run().generatingLevel = true;
    {
        RandomStateGuard state(SeedGiving({{WantedDraw::kReplay, 0, 100, 46}}), -1);
        EXPECT_EQ(Item::GetRandomCrateItem(2), u"ring_gold");
        EXPECT_EQ(RandomIntInRange(0, 100), 46) << "the replay draw leaves its seed saved";
    }
    {
        RandomStateGuard state(
            SeedGiving({{WantedDraw::kReplay, 0, 100, 45}, {WantedDraw::kReplay, 0, 150, 0}}), -1);
        DrawRecorder recorder;
        EXPECT_EQ(Item::GetRandomCrateItem(2), u"food_1");
        EXPECT_EQ(recorder.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {0, 150}}));
        EXPECT_EQ(run().itemRunCounts.count(u"food_1"), 0u) << "a food is no choice";
    }
}

TEST_F(ItemRollsTest, CrateFoodTable) {
    struct Case {
        int32_t c;
        const char16_t* none;
        const char16_t* charm;
        const char16_t* ring;
    };
    const Case cases[] = {
        {0, u"food_1", u"food_2", u"food_4"},
        {40, u"food_1", u"food_2", u"food_4"},
        {41, u"food_2", u"food_3", u"food_4"},
        {70, u"food_2", u"food_3", u"food_4"},
        {71, u"food_3", u"food_3", u"food_4"},
        {100, u"food_4", u"food_4", u"food_4"},
        {101, u"food_carrot", u"food_carrot", u"food_carrot"},
        {150, u"food_cookies", u"food_cookies", u"food_cookies"},
    };
    for (const Case& c : cases) {
        // A first draw of 10 is below 46, so each row gets a food, and c is the second draw.
        const int32_t seed =
            SeedGiving({{WantedDraw::kReplay, 0, 100, 10}, {WantedDraw::kReplay, 0, 150, c.c}});
        // At c = 41 no luck gives food_2, the charm food_3 and the ring food_4. With both held the
        // ring decides, and above 100 luck changes nothing.
        const std::pair<std::vector<const char16_t*>, const char16_t*> lucks[] = {
            {{}, c.none},
            {{u"charm_luck"}, c.charm},
            {{u"ring_luck"}, c.ring},
            {{u"charm_luck", u"ring_luck"}, c.ring}};
        for (const auto& [held, food] : lucks) {
            luck(held);
            RandomStateGuard state(seed, -1);
            EXPECT_EQ(Item::GetRandomCrateItem(2), food) << "c = " << c.c;
        }
    }
}

}  // namespace
}  // namespace ossar::test
