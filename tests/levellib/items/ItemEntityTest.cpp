/*
 * Follows items through their life on a level: creation from an element, merging of coin piles,
 * look-up by tile, pricing, movement and death. Creating an item enters it in the global item and
 * entity lists and in the run's counts, and the static methods of Item then work on those lists.
 * Tests therefore see the effects of each item they made earlier, and tile positions are chosen so
 * that piles and neighbours meet only where intended.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/game/GameStatics.h"
#include "levellib/items/Bomb.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/SaleItem.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

class ItemEntityTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        // Attributes left out matter as much as those given: weapon_dagger has no data,
        // diamondDealable or frame count, so the field test also covers the defaults 0, 1 and 2.
        useItems(
            u"<weapon_dagger slot=\"weapon\" coinCost=\"10\" quantity=\"3\" diamondCost=\"2\" "
            u"hideQuantity=\"1\"/>"
            u"<still bouncer=\"false\"/><weapon_golden_lute bouncer=\"false\"/>"
            u"<resource_coin1 isCoin=\"true\" data=\"1\"/><resource_coin10 isCoin=\"true\" data=\"10\"/>"
            u"<food_1 isFood=\"True\"/><torch_1 isTorch=\"true\" data=\"1\"/><bomb/>"
            u"<ring_x slot=\"ring\" coinCost=\"50\"/>");
    }
    // Allocation and initialisation are two steps: ossar::New creates the object, and its New()
    // method fills it and registers it. A data of -1 leaves the amount to the element, as
    // weapon_dagger shows by ending with 0.
    static Ref<Item> make(std::u16string_view name, int32_t x = 0, int32_t y = 0, int32_t data = -1,
                          bool dropped = false) {
        return ossar::New<Item>()->New(x, y, name, dropped, data, false);
    }
    static std::vector<String> levelItemNames() {
        std::vector<String> names;
        for (const auto& item : itemLists().levelItems.ToArray()) names.push_back(item->name);
        return names;
    }
};

TEST_F(ItemEntityTest, FieldsFromTheElement) {
    const auto item = make(u"weapon_dagger", 3, 4);
    EXPECT_EQ(item->name, u"weapon_dagger");
    EXPECT_EQ(std::make_pair(item->x, item->y), std::make_pair(3, 4));
    EXPECT_EQ(item->quantity, 3);
    EXPECT_TRUE(item->hideQuantity);
    EXPECT_EQ(item->coinCost, 10);
    EXPECT_EQ(item->diamondCost, 2);
    EXPECT_EQ(item->diamondDealable, 1);
    EXPECT_EQ(item->data, 0);
    EXPECT_EQ(item->frames2, 2);
    EXPECT_FALSE(item->hasOrigin);
    EXPECT_EQ(item->originX, Item::kNoOrigin);
    EXPECT_GT(item->id, 0);
    EXPECT_TRUE(levelLists().entities.Contains(item.get()));
    // A dropped item records its own tile as its origin; the undropped dagger above keeps
    // kNoOrigin in its place.
    const auto dropped = make(u"still", 5, 6, -1, true);
    EXPECT_TRUE(dropped->hasOrigin);
    EXPECT_EQ(std::make_pair(dropped->originX, dropped->originY), std::make_pair(5, 6));
}

// Random draws are part of the behaviour, since an extra or absent draw would shift the results of
// later ones. An item either gets a bouncer and makes two draws, or gets none and makes no draw.
// The attribute is not the whole rule: resource_coin1 has none and does not bounce, while
// weapon_golden_lute says false and does. no_such draws twice because it becomes food_1.
TEST_F(ItemEntityTest, BouncerDraws) {
    const std::pair<const char16_t*, size_t> cases[] = {{u"weapon_dagger", 2},
                                                        {u"still", 0},
                                                        {u"resource_coin1", 0},
                                                        {u"weapon_golden_lute", 2},
                                                        {u"no_such", 2}};
    for (auto [name, draws] : cases) {
        // A fresh recorder for each name, in place before the item is made, counts the draws of
        // that item alone.
        DrawRecorder recorder;
        const auto item = make(name);
        EXPECT_EQ(recorder.draws().size(), draws) << toUtf8(name);
        EXPECT_EQ(item->bouncer != nullptr, draws == 2) << toUtf8(name);
        if (draws == 2) {
            EXPECT_EQ(recorder.draws()[0].lo, -40);
            EXPECT_EQ(recorder.draws()[0].hi, 39);
            EXPECT_EQ(recorder.draws()[1].hi, 1);
        }
    }
}

TEST_F(ItemEntityTest, UnknownNamesBecomeFoodAndEveryItemCounts) {
    make(u"no_such");
    make(u"resource_coin1", 9, 9);
    make(u"weapon_dagger");
    make(u"weapon_dagger");
    EXPECT_EQ(levelItemNames(),
              (std::vector<String>{u"food_1", u"resource_coin1", u"weapon_dagger", u"weapon_dagger"}));
    // The counts use the name after substitution, so no_such appears as food_1 and has no entry of
    // its own.
    EXPECT_EQ(run().itemRunCounts,
              (ItemRunCounts{{u"food_1", 1}, {u"resource_coin1", 1}, {u"weapon_dagger", 2}}));
}

// A new pile adds up the piles already on its tile and takes a name that suits the total, but
// leaves the absorbed objects as they are. Hence 5 and then 7 give 12.
TEST_F(ItemEntityTest, CoinPilesAbsorbThoseOnTheirTile) {
    const auto five = make(u"resource_coin1", 2, 2, 5);
    const auto seven = make(u"resource_coin1", 2, 2, 7);
    EXPECT_EQ(seven->data, 12);
    EXPECT_EQ(seven->name, u"resource_coin10");
    // Without this reset the next pile would sum 2 + 5 + 12 = 19 instead of 2 + 5 + 7 = 14.
    seven->data = 7;  // as the example has it: two piles of 5 and 7 already lie there
    const auto two = make(u"resource_coin1", 2, 2, 2);
    EXPECT_EQ(two->data, 14);
    EXPECT_EQ(two->name, u"resource_coin10");
    EXPECT_EQ(five->data, 5);
    EXPECT_EQ(itemLists().levelItems.Count(), 3) << "absorbed piles stay listed";

    const auto droppedHere = make(u"resource_coin1", 7, 7, 4, true);
    const auto fresh = make(u"resource_coin1", 7, 7, 3);
    EXPECT_EQ(fresh->data, 3) << "a pile resting where it was dropped is not absorbed";
    EXPECT_EQ(fresh->name, u"resource_coin1") << "the name follows the amount only when piles merge";
    EXPECT_EQ(droppedHere->data, 4);
}

TEST_F(ItemEntityTest, TorchLight) {
    // The explicit 3 overrides the element's data of 1, and both light radii come out at 3.5.
    const auto torch = make(u"torch_1", 0, 0, 3);
    EXPECT_EQ(torch->data, 3);
    EXPECT_EQ(torch->lightInner, 3.5f);
    EXPECT_EQ(torch->lightOuter, 3.5f);
    EXPECT_TRUE(torch->isLightSource);
    EXPECT_TRUE(levelLists().lights.Contains(torch.get()));
    EXPECT_FALSE(make(u"weapon_dagger")->isLightSource);
}

TEST_F(ItemEntityTest, LookupsAndDeath) {
    const auto coin = make(u"resource_coin1", 1, 1, 6);
    coin->pickable = false;
    const auto dagger = make(u"weapon_dagger", 1, 1);
    // The coin is returned although it is unpickable and is also the item passed to be left out;
    // neither condition applies to coins.
    EXPECT_EQ(Item::GetItemAt(1, 1, coin.get()), coin) << "a coin is found whatever else holds";
    // The coin rule goes by the current name. Once renamed, the unpickable item is skipped and the
    // dagger is found, and leaving out the dagger as well yields null.
    coin->name = u"weapon_dagger";
    EXPECT_EQ(Item::GetItemAt(1, 1, nullptr), dagger);
    EXPECT_EQ(Item::GetItemAt(1, 1, dagger.get()), nullptr);
    coin->name = u"resource_coin1";
    coin->pickable = true;
    make(u"resource_coin1", 4, 4, 9);
    // 6 from this tile plus 9 from (4, 4). Claiming marks the piles to die, and that mark keeps
    // the second call at 0.
    EXPECT_EQ(Item::ClaimAllCoins(), 15);
    EXPECT_TRUE(coin->markedToDie);
    EXPECT_EQ(Item::ClaimAllCoins(), 0) << "claimed piles are not claimed twice";
    dagger->Die();
    EXPECT_FALSE(itemLists().levelItems.Contains(dagger.get()));
    EXPECT_TRUE(dagger->deleted);
    // The dagger is gone and the claimed coin, marked to die, no longer counts as lying there.
    EXPECT_TRUE(Item::GetItemsAt(1, 1, nullptr).empty());
}

TEST_F(ItemEntityTest, Bombs) {
    DrawRecorder recorder;
    const auto bomb = ossar::New<Bomb>()->New(2, 3, nullptr, true, false, u"bomb");
    EXPECT_EQ(recorder.draws().size(), 2u);
    EXPECT_FALSE(bomb->pickable);
    EXPECT_EQ(bomb->fuse, 3);
    EXPECT_EQ(bomb->cause, u"bomb");
    EXPECT_EQ(run().itemRunCounts[u"bomb"], 1);
    EXPECT_TRUE(itemLists().bombs.Contains(bomb.get()));
    // The bomb is listed on this tile, but it is not pickable, so the look-up passes over it.
    EXPECT_EQ(Item::GetItemAt(2, 3, nullptr), nullptr);
    bomb->Die();
    EXPECT_FALSE(itemLists().levelItems.Contains(bomb.get()));
}

TEST_F(ItemEntityTest, SaleItemsAndTheCheapestPrice) {
    // With nothing for sale the answer is 999999 rather than zero or an error.
    EXPECT_EQ(Item::GetCheapestSaleCost(), 999999);
    const auto ring = ossar::New<SaleItem>()->New(0, 0, u"ring_x", false, -1.0f, nullptr);
    const auto dagger = ossar::New<SaleItem>()->New(1, 0, u"weapon_dagger", false, -1.0f, nullptr);
    EXPECT_TRUE(ring->forSale);
    EXPECT_EQ(ring->GetCost(), 50.0f);
    EXPECT_EQ(Item::GetCheapestSaleCost(), 10);
    dagger->SetPriceFactor(1.25f);
    // 10 * 1.25 = 12.5, which becomes a whole price of 13.
    EXPECT_EQ(dagger->GetCost(), 13.0f);
    const auto diamonds = ossar::New<SaleItem>()->New(2, 0, u"ring_x", true, -1.0f, nullptr);
    EXPECT_EQ(diamonds->price.diamondPrice, 2.0f);
    // Coin and diamond prices are compared as plain numbers: 2 diamonds beat 13 and 50 coins.
    EXPECT_EQ(Item::GetCheapestSaleCost(), 2);
    diamonds->Die();
    dagger->Die();
    EXPECT_EQ(Item::GetCheapestSaleCost(), 50);
    EXPECT_FALSE(itemLists().levelItems.Contains(dagger.get()));
    ring->price.cost = 1e12f;
    // The result exceeds 999999, so the figure for an empty shop is no upper limit on real prices.
    EXPECT_EQ(Item::GetCheapestSaleCost(), INT32_MAX) << "saturates";
}

// Distance is straight-line and the limit of 5 is exclusive: offsets (3, 4) give exactly 5,
// offsets (4, 2) give the root of 20.
TEST_F(ItemEntityTest, TakingAChoiceItemRemovesTheNearbyOnes) {
    const auto taken = make(u"weapon_dagger", 200, 200);
    const auto near = make(u"still", 203, 204);    // distance 5.0: kept
    const auto nearer = make(u"still", 204, 202);  // distance 4.47: removed
    const auto close = make(u"still", 201, 200);
    const auto plain = make(u"still", 200, 201);
    for (const auto& item : {taken, near, nearer, close}) item->choiceItem = true;
    Item::RemoveNearbyChoiceItems(*taken);
    EXPECT_FALSE(taken->deleted);
    EXPECT_FALSE(near->deleted);
    EXPECT_TRUE(nearer->deleted);
    EXPECT_TRUE(close->deleted);
    EXPECT_FALSE(plain->deleted) << "only choice items go";

    // This item is never given the choice flag, yet its neighbour goes in the end: the flag is
    // looked for on the neighbours, not on the item taken.
    const auto room = make(u"weapon_dagger", -200, -200);
    const auto other = make(u"still", -199, -200);
    other->choiceItem = true;
    // While a player holds ring_shadows the neighbour stays. The same call removes it once the
    // player list is empty.
    players.players = {{0, {u"ring_shadows"}}};
    Item::RemoveNearbyChoiceItems(*room);
    EXPECT_FALSE(other->deleted);
    players.players.clear();
    Item::RemoveNearbyChoiceItems(*room);
    EXPECT_TRUE(other->deleted);
}

TEST_F(ItemEntityTest, CoinPilesTurnIntoLeprechauns) {
    run().currentLevel = 2;
    // 50 is the smallest amount that turns and 49 stays below it. Separate tiles keep the two from
    // merging into one pile.
    const auto big = make(u"resource_coin10", 3, 3, 50);
    const auto small = make(u"resource_coin10", 5, 3, 49);
    const int32_t enemiesBefore = levelLists().enemies.Count();
    // Seven moves bring the timer from 8 down to 1; the eighth removes the pile and adds one
    // enemy. The small pile's timer never starts.
    for (int move = 1; move < 8; ++move) Item::MoveAllItems();
    EXPECT_FALSE(big->deleted);
    EXPECT_EQ(big->leprechaunTimer, 1);
    Item::MoveAllItems();
    EXPECT_TRUE(big->deleted);
    EXPECT_FALSE(itemLists().levelItems.Contains(big.get()));
    EXPECT_EQ(levelLists().enemies.Count(), enemiesBefore + 1);
    EXPECT_FALSE(small->deleted);
    EXPECT_EQ(small->leprechaunTimer, 8);

    // On level 4 even 80 coins survive twenty moves, so the amount alone is not enough.
    run().currentLevel = 4;
    const auto deep = make(u"resource_coin10", 7, 3, 80);
    for (int move = 0; move < 20; ++move) deep->Move();
    EXPECT_FALSE(deep->deleted);
}

TEST_F(ItemEntityTest, DroppedItemsForgetTheirOriginWhenNoPlayerStandsThere) {
    const auto item = make(u"weapon_dagger", 4, 4, -1, true);
    auto player = ossar::New<MobileEntity>();
    player->x = 4;
    player->y = 4;
    gameStatics().players[0] = player;
    item->Update();
    EXPECT_EQ(item->originX, 4);
    // An item resting on its origin tile is hidden from look-up, which keeps the player who
    // dropped it from finding it at once.
    EXPECT_EQ(Item::GetItemAt(4, 4, nullptr), nullptr);
    // The player's position is unchanged; being out of play is enough for Update() to clear the
    // origin. hasOrigin stays true, so it tells that the item was dropped, not that it still
    // waits.
    player->outOfPlay = true;
    item->Update();
    EXPECT_EQ(item->originX, Item::kNoOrigin);
    EXPECT_TRUE(item->hasOrigin);
    EXPECT_EQ(Item::GetItemAt(4, 4, nullptr), item);
    // The player table is global and outlives this test, so the entry is emptied again.
    gameStatics().players[0] = nullptr;
}

}  // namespace
}  // namespace ossar::test
