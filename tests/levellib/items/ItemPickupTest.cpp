/*
 * Exercises Item::Pickup(), which returns the name of the item taken or no_item when the taker is
 * refused. A taken item normally leaves the level list, while a refusal leaves both item and
 * player unchanged. Around that result the tests check the side effects: the beat noted on the
 * player, the boss's reaction to the lute and the removal of neighbouring choice items. The beat
 * clock and enemy references are global, so the fixture sets or clears them around each test.
 */
#include <gtest/gtest.h>

#include <climits>

#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/game/Audio.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemsFixture.h"
#include "levellib/items/SaleItem.h"
#include "levellib/player/Player.h"

namespace ossar::test {
namespace {

class ItemPickupTest : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        useItems(
            u"<weapon_dagger slot=\"weapon\" bouncer=\"false\"/><misc_key slot=\"misc\" bouncer=\"false\"/>"
            u"<misc_glass_key slot=\"misc\" bouncer=\"false\"/>"
            u"<feet_boots_leaping slot=\"feet\" bouncer=\"false\"/><feet_boots_lunging slot=\"feet\"/>"
            u"<weapon_golden_lute slot=\"weapon\"/><resource_coin1 isCoin=\"true\"/>"
            u"<resource_diamond isDiamond=\"1\"/><food_1/>");
        // With the beat fixed at 7, a marked timer is easy to tell from the -1 of an untouched
        // one.
        Audio::SetFixedBeat(7);
    }
    void TearDown() override {
        // Both resets undo global state, so that a fixed beat or a boss from one test does not
        // reach the next.
        ResetBeatClock();
        ResetEnemyReferences();
        ItemsTest::TearDown();
    }
    // The keep argument makes an item that stays on the level after being taken. The default tile
    // (3, 4) has two different coordinates, so a swapped x and y in the origin would be noticed.
    static Ref<Item> make(std::u16string_view name, bool keep = false, int32_t x = 3, int32_t y = 4) {
        return ossar::New<Item>()->New(x, y, name, false, -1, keep);
    }
    static Ref<Player> player(int32_t character) {
        Ref<Player> p = ossar::New<Player>();
        p->character = character;
        return p;
    }
    static bool listed(const Ref<Item>& item) { return itemLists().levelItems.Contains(item.get()); }
};

TEST_F(ItemPickupTest, KeptItemsAreRefusedOnlyByTheCharactersWhoShunThem) {
    // The list goes far outside the small character numbers. 39 is 7 + 32, so a bit test whose
    // shift wrapped at 32 would confuse it with character 7 and refuse.
    for (int32_t character : {INT_MIN, -33, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 39, 1000}) {
        const bool shuns =
            character == 1 || character == 2 || character == 4 || character == 6 || character == 7;
        const auto kept = make(u"weapon_dagger", true);
        EXPECT_EQ(kept->Pickup(*player(character)), shuns ? u"no_item" : u"weapon_dagger") << character;
        EXPECT_TRUE(listed(kept)) << "a kept item stays, character " << character;
        // Taking a kept item sets its origin to its own tile, though hasOrigin stays false because
        // it was not dropped. A refusal leaves the origin unset.
        EXPECT_EQ(kept->originX, shuns ? Item::kNoOrigin : 3) << character;
        EXPECT_EQ(kept->originY, shuns ? Item::kNoOrigin : 4) << character;
        EXPECT_FALSE(kept->hasOrigin);
        // The kept item is still on the level, so it is removed by hand before the next one is
        // placed on the same tile.
        kept->Die();

        // Without the keep argument the same characters refuse nothing, so their refusal depends
        // on the item being kept and not on its name.
        const auto plain = make(u"weapon_dagger");
        EXPECT_EQ(plain->Pickup(*player(character)), u"weapon_dagger") << character;
        EXPECT_TRUE(plain->deleted);
        EXPECT_FALSE(listed(plain));
    }
}

TEST_F(ItemPickupTest, Refusals) {
    struct Case {
        const char16_t* item;
        int32_t character;
        const char16_t* held;
        bool companion;
        bool refused;
    };
    // Each refusal is paired with a near miss that succeeds. A second misc_key is refused, but a
    // misc_glass_key is accepted beside a misc_key, so only the same key counts. Character 11
    // refuses both kinds of boots where 10 takes them, and the lute is closed to companions only.
    const Case cases[] = {
        {u"misc_key", 0, u"misc_key", false, true},
        {u"misc_key", 0, nullptr, false, false},
        {u"misc_glass_key", 0, u"misc_glass_key", false, true},
        {u"misc_glass_key", 0, u"misc_key", false, false},
        {u"feet_boots_leaping", 11, nullptr, false, true},
        {u"feet_boots_lunging", 11, nullptr, false, true},
        {u"feet_boots_leaping", 10, nullptr, false, false},
        {u"weapon_golden_lute", 0, nullptr, true, true},
        {u"weapon_golden_lute", 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        const auto item = make(c.item);
        const auto taker = player(c.character);
        taker->companion = c.companion;
        if (c.held) taker->miscItems.push_back(c.held);
        EXPECT_EQ(item->Pickup(*taker), c.refused ? u"no_item" : c.item) << toUtf8(c.item);
        EXPECT_EQ(listed(item), c.refused) << toUtf8(c.item);
        // A refusal must not mark the beat: the timer stays at -1 and changes to 7 only when the
        // item is taken.
        EXPECT_EQ(taker->beatTimers[1], c.refused ? -1 : 7) << toUtf8(c.item);
    }
}

TEST_F(ItemPickupTest, DeadItemsAndShopItemsAreNotTaken) {
    const auto item = make(u"weapon_dagger");
    item->Die();
    EXPECT_EQ(item->Pickup(*player(0)), u"no_item");
    const auto forSale = ossar::New<SaleItem>()->New(0, 0, u"weapon_dagger", false, -1.0f, nullptr);
    // The call goes through the base type, as it does for code that knows only Item; the shop item
    // has to stay listed even then.
    Item& asItem = *forSale;
    EXPECT_EQ(asItem.Pickup(*player(0)), u"");
    EXPECT_TRUE(listed(forSale));
}

TEST_F(ItemPickupTest, TheBeatIsMarkedForNewItemsOnly) {
    struct Case {
        const char16_t* item;
        bool dropped;
        int32_t timer;
    };
    // All four items are taken, yet only the first marks the beat. Having been dropped before, or
    // being a coin or a diamond, leaves the timer alone.
    const Case cases[] = {{u"weapon_dagger", false, 7},
                          {u"weapon_dagger", true, -1},
                          {u"resource_coin1", false, -1},
                          {u"resource_diamond", false, -1}};
    for (const Case& c : cases) {
        const auto item = ossar::New<Item>()->New(0, 0, c.item, c.dropped, -1, false);
        const auto taker = player(0);
        EXPECT_EQ(item->Pickup(*taker), c.item);
        EXPECT_EQ(taker->beatTimers[1], c.timer) << toUtf8(c.item) << (c.dropped ? " dropped" : "");
    }
}

TEST_F(ItemPickupTest, TheFinalBossNoticesTheLuteOnceInItsSecondPhase) {
    const auto boss = ossar::New<Bonewaltzer>();
    enemyReferences().finalBoss = boss;
    // Phases count from 0, so the second phase is 1, and 0 and 2 are its neighbours on either
    // side. They come first because the flag has to be still false when they are checked.
    for (int32_t phase : {0, 2}) {
        boss->phase = phase;
        make(u"weapon_golden_lute")->Pickup(*player(0));
        EXPECT_FALSE(boss->luteAnnounced) << phase;
    }
    boss->phase = 1;
    // The phase is now right, so only the refusal can keep the boss from noticing. The successful
    // pickup comes last, as it sets the flag.
    auto companion = player(3);
    companion->companion = true;
    make(u"weapon_golden_lute")->Pickup(*companion);
    EXPECT_FALSE(boss->luteAnnounced) << "a refused lute is not noticed";
    EXPECT_EQ(make(u"weapon_golden_lute")->Pickup(*player(0)), u"weapon_golden_lute");
    EXPECT_TRUE(boss->luteAnnounced);
}

TEST_F(ItemPickupTest, TakingAChoiceItemRemovesItsNeighbours) {
    const auto taken = make(u"weapon_dagger", false, 200, 200);
    // Distances of 2 and 6 lie clearly on either side of the limit, since the subject here is that
    // Pickup() triggers the removal, not its exact reach.
    const auto near = make(u"food_1", false, 202, 200);
    const auto far = make(u"food_1", false, 206, 200);
    for (const auto& item : {taken, near, far}) item->choiceItem = true;
    EXPECT_EQ(taken->Pickup(*player(0)), u"weapon_dagger");
    EXPECT_TRUE(near->deleted);
    EXPECT_FALSE(far->deleted);
}

}  // namespace
}  // namespace ossar::test
