/*
 * Checks where an item ends up and what it changes when it is taken. DropAndPickupItem chooses the
 * slot and answers false when the worn armour is kept. GiveItem also applies effects such as
 * bombs, hearts and diamonds, counts the item and can clear the run's lowPercent flags. The slot
 * rules run on bare players, while the effects use players registered through placePlayer, because
 * some effects reach other players or are read back through queries over all of them.
 */
#include <vector>

#include "PlayerFixture.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/player/PlayerStatics.h"

namespace ossar::test {
namespace {

using PickupTest = PlayerTest;

TEST_F(PickupTest, ArmourTable) {
    struct Row {
        const char16_t* old;
        const char16_t* offered;
        bool replaced;
    };
    // Not a simple ranking: chainmail and spiked leather replace each other, while spiked
    // chainmail gives way to neither. Platemail does not replace itself, and
    // armor_platemail_dorian is kept against leather but given up for chainmail.
    const std::vector<Row> rows = {
        {u"armor_platemail", u"armor_platemail", false},
        {u"armor_platemail", u"armor_chainmail", false},
        {u"armor_chainmail", u"armor_platemail", true},
        {u"armor_chainmail", u"armor_spiked_chainmail", true},
        {u"armor_chainmail", u"armor_spiked_leather", true},
        {u"armor_spiked_leather", u"armor_chainmail", true},
        {u"armor_spiked_chainmail", u"armor_chainmail", false},
        {u"armor_spiked_chainmail", u"armor_spiked_leather", false},
        {u"armor_heavyplate", u"armor_glass", true},
        {u"armor_glass", u"armor_leather", true},
        {u"armor_chainmail", u"armor_leather", false},
        {u"armor_leather", u"armor_spiked_leather", true},
        {u"armor_platemail_dorian", u"armor_leather", false},
        {u"armor_platemail_dorian", u"armor_chainmail", true},
        {u"armor_heavyplate", u"armor_platemail_dorian", true},
    };
    for (const Row& row : rows) {
        Player player;
        player.slotMap[u"body"] = row.old;
        EXPECT_EQ(player.DropAndPickupItem(row.offered), row.replaced)
            << toUtf8(row.old) << " <- " << toUtf8(row.offered);
        EXPECT_EQ(player.slotMap[u"body"], row.replaced ? row.offered : row.old);
    }
}

// One player runs through the whole sequence, so the final map shows what the steps left behind. A
// second action item replaces the first in action1 while action2 stays empty. The spell, potion,
// holster and consumable are accepted without changing a slot entry, and an unknown name is filed
// under the slot no_item.
TEST_F(PickupTest, PlacementRules) {
    Player player;
    EXPECT_TRUE(player.DropAndPickupItem(u"misc_key"));
    EXPECT_TRUE(player.DropAndPickupItem(u"misc_key"));
    EXPECT_TRUE(player.DropAndPickupItem(u"charm_luck"));
    EXPECT_EQ(player.miscItems, (std::vector<String>{u"charm_luck", u"misc_key"}));
    EXPECT_TRUE(player.DropAndPickupItem(u"spell_fireball"));
    EXPECT_TRUE(player.DropAndPickupItem(u"holy_water"));
    EXPECT_TRUE(player.DropAndPickupItem(u"holy_water2"));
    EXPECT_EQ(player.GetSlotItem(u"action1"), u"holy_water2");
    EXPECT_FALSE(player.SlotHoldsItem(u"action2"));
    EXPECT_TRUE(player.DropAndPickupItem(u"weapon_dagger"));
    EXPECT_TRUE(player.DropAndPickupItem(u"weapon_spear"));
    EXPECT_EQ(player.GetSlotItem(u"weapon"), u"weapon_spear");
    EXPECT_TRUE(player.DropAndPickupItem(u"food_cookies"));
    EXPECT_TRUE(player.DropAndPickupItem(u"food_cookies"));
    EXPECT_EQ(player.quantities[u"food_cookies"], 4);
    EXPECT_TRUE(player.DropAndPickupItem(u"misc_potion"));
    EXPECT_TRUE(player.DropAndPickupItem(u"holster"));
    EXPECT_TRUE(player.DropAndPickupItem(u"food_consumable"));
    EXPECT_TRUE(player.DropAndPickupItem(u"no_such_item"));
    const std::map<String, String> expected = {{u"action1", u"holy_water2"},
                                               {u"action2", u"no_item"},
                                               {u"weapon", u"weapon_spear"},
                                               {u"food", u"food_cookies"},
                                               {u"no_item", u"no_such_item"}};
    EXPECT_EQ(player.slotMap, expected);
}

// With a holster held, the dagger moves to weapon2 and the spear that was there is gone from both
// slots. The entry in slotNameSet moves along with the dagger.
TEST_F(PickupTest, HolsteredWeaponMovesToTheSecondSlot) {
    Player player;
    player.slotMap = {{u"weapon", u"weapon_dagger"}, {u"weapon2", u"weapon_spear"}, {u"action1", u"holster"}};
    player.slotNameSet = {u"weapon"};
    ASSERT_TRUE(player.HasItem(u"holster"));
    EXPECT_TRUE(player.DropAndPickupItem(u"weapon_broadsword"));
    EXPECT_EQ(player.GetSlotItem(u"weapon"), u"weapon_broadsword");
    EXPECT_EQ(player.GetSlotItem(u"weapon2"), u"weapon_dagger");
    EXPECT_EQ(player.slotNameSet, std::set<String>{u"weapon2"});
}

TEST_F(PickupTest, GiveItemEffects) {
    runState().currentZone = 3;
    gameStatics().numPlayers = 2;
    Ref<Player> first = placePlayer(0, 0, 0);
    Ref<Player> second = placePlayer(1, 0, 0);
    first->GiveItem(u"bomb_3", false);
    first->GiveItem(u"bomb_3", false);
    EXPECT_EQ(first->bombCount, 6);
    first->GiveItem(u"head_blast_helm", false);
    // A second helm adds no bombs: 6 become 9, not 12.
    first->GiveItem(u"head_blast_helm", false);
    EXPECT_EQ(first->bombCount, 9);
    first->GiveItem(u"bomb", true);
    EXPECT_EQ(first->bombCount, 10);
    EXPECT_EQ(first->GetSlotItem(u"bomb"), u"bomb");

    first->health->maxHealth = 2;
    second->health->maxHealth = 3;
    // Given to one player, the heart raises both. They start from 2 and 3 and meet at 9, so the
    // result is not a fixed amount added to each.
    first->GiveItem(u"perm_heart4", false);
    EXPECT_EQ(first->health->maxHealth, 9);
    EXPECT_EQ(second->health->maxHealth, 9);

    const int32_t diamonds = playerStatics().numDiamonds;
    first->GiveItem(u"resource_hoard2", false);
    EXPECT_EQ(playerStatics().numDiamonds, diamonds + 15);
    EXPECT_EQ(runState().itemRunCounts[u"bomb_3"], 2);
}

// The flags survive the two basic items, a companion's pickup and a call with the second argument
// true, then fall together at the first plain GiveItem of the ring.
TEST_F(PickupTest, LowPercentFlagsClearOnlyForRealPickups) {
    Ref<Player> player = placePlayer(0, 0, 0);
    player->GiveItem(u"weapon_dagger", false);
    player->GiveItem(u"shovel_basic", false);
    EXPECT_TRUE(gameStatics().lowPercentA && gameStatics().lowPercentB);
    player->companion = true;
    player->GiveItem(u"ring_might", false);
    EXPECT_TRUE(gameStatics().lowPercentA && gameStatics().lowPercentB);
    player->companion = false;
    player->GiveItem(u"ring_might", true);
    EXPECT_TRUE(gameStatics().lowPercentA);
    player->GiveItem(u"ring_might", false);
    EXPECT_FALSE(gameStatics().lowPercentA || gameStatics().lowPercentB);
}

TEST_F(PickupTest, EffectsInvalidateCachesAndSetTorch) {
    Ref<Player> player = placePlayer(0, 0, 0);
    // This first query caches false for the frame. Unless GiveItem drops the cached answer, the
    // query after the map would still be false.
    EXPECT_FALSE(AnyPlayerHasMap());
    player->GiveItem(u"misc_map", true);
    EXPECT_TRUE(AnyPlayerHasMap());
    player->GiveItem(u"torch_2", true);
    EXPECT_EQ(player->torchName, u"torch_2");
    player->GiveItem(u"armor_platemail_dorian", true);
    EXPECT_EQ(player->bodyArmourName, u"armor_platemail_dorian");
}

}  // namespace
}  // namespace ossar::test
