/*
 * Gives the player tests a common starting state. SetUp clears the game's globals, loads the
 * player data, parses a small game-data document and builds the item data from it; TearDown clears
 * the globals again, so that a test does not see its predecessor's state. Two helpers then put a
 * player into the shared slot array, either built by New or bare.
 */
#include "PlayerFixture.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/items/Item.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

namespace {
// Character 0 mixes a bogus element, an unknown item and a cursed slot with real items, to show
// that equipping carries on past them. Character 12 has no equipment list at all.
constexpr std::u16string_view kGameData =
    u"<game><items>"
    u"<weapon_dagger slot=\"weapon\">items/weapon_dagger.png</weapon_dagger>"
    u"<weapon_spear slot=\"weapon\">items/weapon_spear.png</weapon_spear>"
    u"<armor_platemail_dorian slot=\"body\" isArmor=\"true\"/><ring_might slot=\"ring\"/><ring_phasing "
    u"slot=\"ring\"/>"
    u"<ring_shadows slot=\"ring\"/><ring_luck slot=\"ring\"/><charm_luck slot=\"misc\"/>"
    u"<misc_key slot=\"misc\"/><misc_map slot=\"misc\"/><misc_monkey_paw slot=\"misc\"/>"
    u"<charm_nazar slot=\"misc\"/><bomb slot=\"bomb\"/><shovel_basic slot=\"shovel\"/>"
    u"<spell_fireball slot=\"spell\"/><holy_water slot=\"action\"/>"
    u"<head_sonar slot=\"head\"/><head_ninja_mask slot=\"head\"/><head_monocle slot=\"head\"/>"
    u"<head_miners_cap slot=\"head\"/><torch_2 slot=\"torch\" data=\"2\" isTorch=\"true\"/>"
    u"<armor_platemail isArmor=\"true\" slot=\"body\"/><bomb_3 slot=\"bomb\"/><head_blast_helm "
    u"slot=\"head\"/>"
    u"<perm_heart4/><resource_hoard2 isCoin=\"true\"/><food_cookies slot=\"food\" quantity=\"2\"/>"
    u"<food_consumable consumable=\"true\" slot=\"food\"/><holy_water2 slot=\"action\"/><holster "
    u"slot=\"action\"/>"
    u"<armor_leather slot=\"body\"/><armor_chainmail slot=\"body\"/><armor_heavyplate slot=\"body\"/>"
    u"<armor_spiked_leather slot=\"body\"/><armor_spiked_chainmail slot=\"body\"/><armor_glass "
    u"slot=\"body\"/>"
    u"<weapon_broadsword slot=\"weapon\" isWeapon=\"true\"/><misc_potion slot=\"misc\"/>"
    u"</items><characters>"
    u"<character id=\"0\"><initial_equipment><item type=\"shovel_basic\"/><item type=\"no_such_item\"/>"
    u"<item type=\"weapon_dagger\"/><bogus/><cursed slot=\"head\"/><item type=\"bomb\"/>"
    u"</initial_equipment></character>"
    u"<character id=\"3\"><initial_equipment><item type=\"misc_monkey_paw\"/><item "
    u"type=\"head_monocle\"/><item type=\"perm_heart4\"/>"
    u"</initial_equipment></character>"
    u"<character id=\"12\"/>"
    u"</characters></game>";

// Runs before and after each test. GoogleTest calls TearDown after a failed assertion too, so a
// test that stops early still hands on reset globals.
void resetPlayerState() {
    GameInitGlobals();
    ResetLevelLists();
    ResetGameDataStatics();
    runState() = RunState();
    ClearFamiliarLists();
    ResetPlayerCaches();
    playerStatics().soulCharmMode = false;
    playerStatics().localPlayerIndex = 0;
    playerStatics().numCoins = 0;
    playerStatics().maxCoins = 0;
    SetPlayerQueries(nullptr);
    itemImages().clear();
    gameDataDocument() = nullptr;
}
}  // namespace

// The order counts: the reset sets gameDataDocument to null, so it has to come before the parse,
// and InitItemData comes last because it needs the parsed document.
void PlayerTest::SetUp() {
    resetPlayerState();
    LoadPlayerDataXML(false);
    GameData::SetDLCPlayed();
    XMLError error;
    gameDataDocument() = ParseXML(kGameData, &error, kXMLTidyText);
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
    Item::InitItemData();
}

void PlayerTest::TearDown() { resetPlayerState(); }

Ref<Player> PlayerTest::makePlayer(int32_t slot, int32_t character) {
    Ref<Player> player = ossar::New<Player>();
    // In its slot before New runs, so that code called from New can already find the player there.
    gameStatics().players[static_cast<size_t>(slot)] = player;
    player->New(slot, character);
    return player;
}

// Skips New, so no character or equipment is applied and a test adds just what it needs. slot must
// be a valid index, as nothing here checks it.
Ref<Player> PlayerTest::placePlayer(int32_t slot, int32_t x, int32_t y) {
    Ref<Player> player = ossar::New<Player>();
    player->number = slot;
    player->x = x;
    player->y = y;
    gameStatics().players[static_cast<size_t>(slot)] = player;
    return player;
}

}  // namespace ossar::test
