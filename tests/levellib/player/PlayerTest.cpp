/*
 * Checks the state a player carries apart from pickups: equipment and hearts by character,
 * inventory lookups, cached queries, searches over the player slots, the companion, light and
 * familiars. makePlayer runs the full New, placePlayer registers a bare player, and a local Player
 * serves where no slot is needed. Much of the state lies in globals that the fixture resets, so a
 * test sets just what it depends on. Tests that expect low heart counts turn allZonesMode on,
 * since a health reset otherwise raises the maximum.
 */
#include <vector>

#include "PlayerFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/player/FamiliarFixed.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {
namespace {

// The recorder has to exist before the player, or the draws made in New go unseen. One draw more
// or less there would shift the later draws from the same generator.
TEST_F(PlayerTest, NewMakesFourSavingDrawsAfterTheCharacterIsSet) {
    RandomStateGuard guard(77, 0);
    DrawRecorder recorder;
    Ref<Player> player = makePlayer(0, 0);
    ASSERT_EQ(recorder.draws().size(), 4u);
    for (const Draw& draw : recorder.draws()) EXPECT_EQ(draw.kind, DrawObserver::Kind::Saving);
    EXPECT_EQ(player->character, 0);
    EXPECT_EQ(player->GetSlotItem(u"weapon"), u"weapon_dagger");
    EXPECT_TRUE(player->isPlayer);
    EXPECT_TRUE(player->isLightSource);
    EXPECT_EQ(player->hudSlotChanged.size(), 15u);
    ASSERT_TRUE(player->bouncer && player->secondBouncer);
    EXPECT_EQ(player->bouncer->period, 20);
    EXPECT_EQ(player->secondBouncer->period, 13);
}

// 14 lies just past 13, the highest character used in these tests, and becomes 0. -1 is kept, and
// as the document has no such character the weapon slot stays empty.
TEST_F(PlayerTest, SetCharacterFoldsHighNumbersAndKeepsNegativeOnes) {
    Player player;
    player.SetCharacter(14);
    EXPECT_EQ(player.character, 0);
    player.SetCharacter(-1);
    EXPECT_EQ(player.character, -1);
    EXPECT_EQ(player.GetSlotItem(u"weapon"), u"no_item");
}

// The unknown item and the bogus element stand before the bomb in the list, so finding the bomb
// shows that equipping did not stop at them.
TEST_F(PlayerTest, InitialEquipmentSkipsUnknownElementsAndMarksCursedSlots) {
    Ref<Player> player = placePlayer(0, 0, 0);
    player->SetCharacter(0);
    EXPECT_EQ(player->GetSlotItem(u"shovel"), u"shovel_basic");
    EXPECT_EQ(player->GetSlotItem(u"weapon"), u"weapon_dagger");
    EXPECT_EQ(player->GetSlotItem(u"bomb"), u"bomb");
    EXPECT_TRUE(player->cursedSlots[u"head"]);
    EXPECT_EQ(gameStatics().spellSlots[0], u"spell_none");
}

// The lamb appears on the player's own tile, here 2, 5, and is listed among the level's familiars.
// Changing to character 0 takes it from the player.
TEST_F(PlayerTest, ACharacterWithoutEquipmentStillGetsLambAndHearts) {
    runState().allZonesMode = true;
    Ref<Player> player = placePlayer(0, 2, 5);
    player->SetCharacter(12);
    EXPECT_TRUE(player->slotMap.empty());
    ASSERT_TRUE(player->lambFamiliar);
    EXPECT_EQ(player->lambFamiliar->x, 2);
    EXPECT_EQ(player->lambFamiliar->y, 5);
    EXPECT_EQ(levelLists().familiars.Count(), 1);
    EXPECT_EQ(player->health->maxHealth, 6);
    player->SetCharacter(0);
    EXPECT_FALSE(player->lambFamiliar);
    ClearFamiliarLists();
    EXPECT_EQ(levelLists().familiars.Count(), 0);
}

// This familiar goes into playerStatics().fixedFamiliars and not into the level's list that holds
// the lamb. ClearFamiliarLists empties both.
TEST_F(PlayerTest, SoulCharmModeGivesNazarAndAFixedFamiliar) {
    playerStatics().soulCharmMode = true;
    Ref<Player> player = placePlayer(0, 0, 0);
    player->SetCharacter(0);
    EXPECT_TRUE(player->HasItem(u"charm_nazar"));
    EXPECT_EQ(playerStatics().fixedFamiliars.Count(), 1);
    ClearFamiliarLists();
    EXPECT_EQ(playerStatics().fixedFamiliars.Count(), 0);
}

// allZonesMode keeps the settings maximum out of the way, so the character's own count shows. The
// character is assigned directly, which leaves ApplyCharacterEquipment as the one step under test.
TEST_F(PlayerTest, StartingHeartsByCharacter) {
    runState().allZonesMode = true;
    struct Row {
        int32_t character;
        int32_t maxHealth;
    };
    const std::vector<Row> rows = {{0, 6}, {1, 4},  {3, 8},  {4, 6},  {5, 4},  {6, 4}, {8, 6},
                                   {9, 4}, {10, 6}, {11, 6}, {12, 6}, {13, 6}, {-1, 6}};
    for (const Row& row : rows) {
        Ref<Player> player = ossar::New<Player>();
        player->character = row.character;
        player->ApplyCharacterEquipment(true);
        EXPECT_EQ(player->health->maxHealth, row.maxHealth) << row.character;
        EXPECT_EQ(player->health->currentHealth, row.maxHealth) << row.character;
    }
    // Characters 2 and 7 keep the health they have. The uneven 3 and 1 would show a reset of
    // either value.
    for (int32_t character : {2, 7}) {
        Player player;
        player.health->maxHealth = 3;
        player.health->currentHealth = 1;
        player.character = character;
        player.ApplyCharacterEquipment(true);
        EXPECT_EQ(player.health->maxHealth, 3) << character;
        EXPECT_EQ(player.health->currentHealth, 1) << character;
    }
}

// The current health stops at 20 even when the maximum is 30. Outside allZonesMode a request for 4
// is raised to 9 for both values; with the mode on, 4 stays 4.
TEST_F(PlayerTest, HealthResetRaisesToTheSettingsMaximumUnlessAllZones) {
    PlayerHealth health;
    health.Reset(30);
    EXPECT_EQ(health.maxHealth, 30);
    EXPECT_EQ(health.currentHealth, 20);
    health.Reset(4);
    EXPECT_EQ(health.maxHealth, 9);
    EXPECT_EQ(health.currentHealth, 9);
    runState().allZonesMode = true;
    health.Reset(4);
    EXPECT_EQ(health.maxHealth, 4);
}

// The item's slot in the game data picks the place to search: miscItems for misc, the numbered
// slots for action and spell, the slot's own entry for a ring. An item without data is not held.
TEST_F(PlayerTest, HasItemLooksWhereTheItemsSlotSays) {
    Player player;
    player.miscItems = {u"misc_key"};
    player.slotMap = {{u"action1", u"holy_water"}, {u"spell2", u"spell_fireball"}, {u"ring", u"ring_might"}};
    struct Row {
        std::u16string_view item;
        bool held;
    };
    const std::vector<Row> rows = {{u"misc_key", true},       {u"misc_map", false},   {u"holy_water", true},
                                   {u"spell_fireball", true}, {u"ring_might", true},  {u"ring_luck", false},
                                   {u"head_sonar", false},    {u"not_an_item", false}};
    for (const Row& row : rows) EXPECT_EQ(player.HasItem(row.item), row.held) << toUtf8(row.item);

    // Character 13 has the sonar without wearing it. In bat form the slots answer with fangs or
    // no_item and hide the real ring, which is still found when the second argument is true.
    player.character = 13;
    EXPECT_TRUE(player.HasItem(u"head_sonar"));
    player.character = 0;
    player.batForm = true;
    EXPECT_TRUE(player.HasItem(u"weapon_fangs"));
    EXPECT_TRUE(player.HasItem(u"head_sonar"));
    EXPECT_FALSE(player.HasItem(u"ring_might"));
    EXPECT_TRUE(player.HasItem(u"ring_might", true));
    EXPECT_EQ(player.GetSlotItem(u"weapon"), u"weapon_fangs");
    EXPECT_EQ(player.GetSlotItem(u"ring"), u"no_item");
}

// UseKey takes both keys at once, so a second call finds none. RemoveItem leaves the slot in the
// map with the value no_item, which SlotHoldsItem reads as empty.
TEST_F(PlayerTest, RemoveItemAndUseKey) {
    Player player;
    player.miscItems = {u"misc_key", u"misc_map", u"misc_key"};
    EXPECT_TRUE(player.UseKey());
    EXPECT_EQ(player.miscItems, std::vector<String>{u"misc_map"});
    EXPECT_FALSE(player.UseKey());
    player.slotMap[u"ring"] = u"ring_might";
    EXPECT_FALSE(player.RemoveItem(u"ring_luck"));
    EXPECT_TRUE(player.RemoveItem(u"ring_might"));
    EXPECT_EQ(player.slotMap[u"ring"], u"no_item");
    EXPECT_FALSE(player.SlotHoldsItem(u"ring"));
}

// A change made directly in the inventory stays unseen until the cache is invalidated or
// frameCounter moves on. Code that edits items in mid-frame therefore has to call
// InvalidatePlayerCache.
TEST_F(PlayerTest, CachedQueriesAnswerOncePerFrameUnlessInvalidated) {
    Ref<Player> player = placePlayer(0, 0, 0);
    EXPECT_FALSE(AnyPlayerHasMap());
    player->miscItems.push_back(u"misc_map");
    EXPECT_FALSE(AnyPlayerHasMap());
    InvalidatePlayerCache(PlayerCache::Map);
    EXPECT_TRUE(AnyPlayerHasMap());
    EXPECT_FALSE(AnyPlayerHasLuck());
    player->slotMap[u"ring"] = u"ring_luck";
    EXPECT_FALSE(AnyPlayerHasLuck());
    gameStatics().frameCounter += 1;
    EXPECT_TRUE(AnyPlayerHasLuck());
}

// numPlayers is 3 while slots 0 and 1 hold nobody, so the walks have to pass over null entries to
// reach the third player.
TEST_F(PlayerTest, WalksOverPlayersSkipEmptySlots) {
    gameStatics().numPlayers = 3;
    Ref<Player> third = placePlayer(2, 0, 0);
    third->miscItems.push_back(u"misc_monkey_paw");
    EXPECT_TRUE(AnyPlayerHasItem(u"misc_monkey_paw"));
    EXPECT_FALSE(AnyPlayerHasItem(u"misc_key"));
    EXPECT_EQ(ClosestTargetablePlayerTo(0, 0, false), third.get());
}

// The document gives character 3 a monkey paw and a monocle, yet neither remains: the fixed kit
// replaces the character's equipment, while the 8 hearts stay. The run still counts as solo with
// two players registered.
TEST_F(PlayerTest, CompanionEndsWithItsKitAndCharacterThreeHearts) {
    runState().allZonesMode = true;
    Ref<Player> first = makePlayer(0, 0);
    Ref<Player> second = Player::CreateCompanionPlayer();
    EXPECT_EQ(gameStatics().numPlayers, 2);
    EXPECT_EQ(PlayerAt(1), second.get());
    EXPECT_EQ(first->companionLink.get(), second);
    EXPECT_TRUE(second->companion);
    EXPECT_EQ(second->character, 3);
    EXPECT_EQ(second->number, 1);
    EXPECT_EQ(second->x, 1);
    EXPECT_EQ(second->health->maxHealth, 8);
    EXPECT_TRUE(second->miscItems.empty());
    const std::map<String, String> kit = {
        {u"weapon", u"weapon_dagger"}, {u"body", u"armor_platemail_dorian"}, {u"ring", u"ring_might"}};
    EXPECT_EQ(second->slotMap, kit);
    EXPECT_TRUE(IsSoloRun());
}

// A tile 3 away is in reach, but 3, 1 is at a squared distance of 10, beyond 9. The mask lifts the
// limit, even for 40, -30, which is 50 tiles away.
TEST_F(PlayerTest, ClosestTargetablePlayerReachesThreeTilesUnlessMasked) {
    Ref<Player> player = placePlayer(0, 0, 0);
    EXPECT_EQ(ClosestTargetablePlayerTo(3, 0, false), player.get());
    EXPECT_EQ(ClosestTargetablePlayerTo(3, 1, false), nullptr);
    player->slotMap[u"head"] = u"head_ninja_mask";
    EXPECT_EQ(ClosestTargetablePlayerTo(3, 1, false), player.get());
    EXPECT_EQ(ClosestTargetablePlayerTo(40, -30, false), player.get());
}

// A deleted player no longer stands on its tile but is still returned by ClosestPlayerTo. On a tie
// the lower slot wins: 3, 3 is equally far from 5, 5 and 1, 1.
TEST_F(PlayerTest, PlayersAtAndClosestPlayer) {
    gameStatics().numPlayers = 3;
    Ref<Player> first = placePlayer(0, 5, 5);
    Ref<Player> third = placePlayer(2, 1, 1);
    EXPECT_EQ(GetPlayerAt(1, 1), third.get());
    EXPECT_TRUE(IsPlayerAt(5, 5));
    EXPECT_FALSE(IsPlayerAt(2, 2));
    third->deleted = true;
    EXPECT_FALSE(IsPlayerAt(1, 1));
    EXPECT_EQ(ClosestPlayerTo(0, 0), third.get());
    EXPECT_EQ(ClosestPlayerTo(3, 3), first.get());
    third->x = 7;
    third->y = 5;
    EXPECT_EQ(ClosestPlayerTo(6, 5), first.get());
}

// Slot 1 is empty although PlayerCount answers 2, so a caller walking the count must expect false
// and character -1 from it.
TEST_F(PlayerTest, InstalledQueriesAnswerForTheItemCode) {
    InstallPlayerQueries();
    gameStatics().numPlayers = 2;
    Ref<Player> player = placePlayer(0, 0, 0);
    player->character = 5;
    player->slotMap[u"ring"] = u"ring_luck";
    const PlayerQueries& queries = playerQueries();
    EXPECT_TRUE(queries.AnyPlayerHasItem(u"ring_luck"));
    EXPECT_EQ(queries.PlayerCount(), 2);
    EXPECT_EQ(queries.PlayerCharacter(0), 5);
    EXPECT_FALSE(queries.PlayerHasItem(1, u"ring_luck"));
    EXPECT_EQ(queries.PlayerCharacter(1), -1);
}

// torch_2 raises the radius from 1.75 to 4.25, and ring_shadows brings it down to 1.25 with the
// torch still set. The miners cap adds 2 to the shadows level, from 1 to 3.
TEST_F(PlayerTest, LightAndTorchLevels) {
    Player player;
    EXPECT_FLOAT_EQ(player.GetLightRadius(), 1.75f);
    player.torchName = u"torch_2";
    EXPECT_FLOAT_EQ(player.GetLightRadius(), 4.25f);
    player.slotMap[u"ring"] = u"ring_shadows";
    EXPECT_FLOAT_EQ(player.GetLightRadius(), 1.25f);
    EXPECT_EQ(player.GetShadowsTorchLevel(), 1);
    player.slotMap[u"head"] = u"head_miners_cap";
    EXPECT_EQ(player.GetShadowsTorchLevel(), 3);
}

// Assigning the character directly gives no lamb, so the first reset has to create it. The second
// must find it and not add another to the list.
TEST_F(PlayerTest, NewFloorResetsTurnStateAndRestoresTheLamb) {
    Ref<Player> player = placePlayer(0, 4, 4);
    player->character = 12;
    player->lastActionBeat = 7;
    player->actionBeatB = 2;
    player->ResetForNewLevel();
    EXPECT_EQ(player->lastActionBeat, -1);
    EXPECT_EQ(player->actionBeatB, 16);
    ASSERT_TRUE(player->lambFamiliar);
    EXPECT_EQ(player->lambFamiliar->x, 4);
    EXPECT_EQ(levelLists().familiars.Count(), 1);
    player->ResetForNewLevel();
    EXPECT_EQ(levelLists().familiars.Count(), 1);
}

// Familiars in the player's own list die with it and the list is emptied. The lamb, held
// separately in lambFamiliar, lives on.
TEST_F(PlayerTest, DeathKillsBoundFamiliarsButNotTheLamb) {
    Ref<Player> player = makePlayer(0, 12);
    Ref<FamiliarFixed> bound = ossar::New<FamiliarFixed>()->New();
    player->familiars.push_back(bound);
    player->Die();
    EXPECT_TRUE(player->deleted);
    EXPECT_TRUE(bound->deleted);
    EXPECT_TRUE(player->familiars.empty());
    ASSERT_TRUE(player->lambFamiliar);
    EXPECT_FALSE(player->lambFamiliar->deleted);
}

// 10 - 25 stops at 0, so adding 15 gives 15 and a new maximum. Had the total gone to -15, it would
// end at 0 and the maximum would stay at 10.
TEST_F(PlayerTest, CoinTotalsNeverGoBelowZeroAndTrackTheMaximum) {
    SetCoinTotal(10);
    AddCoinTotal(-25);
    EXPECT_EQ(playerStatics().numCoins, 0);
    EXPECT_EQ(playerStatics().maxCoins, 10);
    AddCoinTotal(15);
    EXPECT_EQ(playerStatics().maxCoins, 15);
}

}  // namespace
}  // namespace ossar::test
